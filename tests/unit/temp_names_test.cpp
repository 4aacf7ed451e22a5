// The names of files made beside a file while its new version is written: hidden, recognised
// again by the next run, and always short enough for the folder when the file's own name is.
#include <gtest/gtest.h>

#include <string>

#include "base/FileSystem.h"

namespace qm {
namespace {

TEST(TempNamesTest, PatternsFitTheLongestNameTheFolderTakes) {
    const std::string e = "\xC3\xA9";  // é, two bytes
    struct Case {
        std::string base;
        size_t nameMax;
        std::string pattern;
    };
    const Case cases[] = {
        {"farm.qmz", 255, ".farm.qmz.XXXXXX"},
        {std::string(247, 'a'), 255, "." + std::string(247, 'a') + ".XXXXXX"},  // 255 exactly
        {std::string(248, 'a'), 255, "." + std::string(247, 'a') + ".XXXXXX"},
        {std::string(255, 'a'), 255, "." + std::string(247, 'a') + ".XXXXXX"},
        // Cut before a character, never inside it.
        {std::string(246, 'a') + e + "x", 255, "." + std::string(246, 'a') + ".XXXXXX"},
        {std::string(245, 'a') + e + "x", 255, "." + std::string(245, 'a') + e + ".XXXXXX"},
        {e + e + e + e, 14, "." + e + e + e + ".XXXXXX"},
        {"long-name.qmz", 14, ".long-n.XXXXXX"},
        {"a.qmz", 8, "..XXXXXX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base + " in " + std::to_string(c.nameMax));
        const std::string pattern = TempNamePattern(c.base, c.nameMax);
        EXPECT_EQ(pattern, c.pattern);
        EXPECT_LE(pattern.size(), std::max<size_t>(c.nameMax, 8));
        // What mkstemp makes of it is recognised as the base's.
        std::string made = pattern;
        made.replace(made.size() - 6, 6, "a1B2c3");
        EXPECT_TRUE(IsTempNameOf(made, c.base, c.nameMax));
    }
}

TEST(TempNamesTest, OnlyNamesOfTheSameFileAreRecognised) {
    struct Case {
        std::string name;
        bool recognised;
    };
    const Case cases[] = {
        {".farm.qmz.Ab12Z9", true},   {".farm.qmz.Ab12Z", false},  // five letters
        {".farm.qmz.Ab12Z99", false},                              // seven
        {".farm.qmz.Ab-2Z9", false},  {"farm.qmz.Ab12Z9", false}, {".farm.qm.Ab12Z9", false},
        {".farm.qmz", false},         {"farm.qmz", false},        {".Farm.qmz.Ab12Z9", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsTempNameOf(c.name, "farm.qmz", 255), c.recognised) << c.name;
    // A cut stem stands for every name that begins with it.
    const std::string stem(247, 'a');
    EXPECT_TRUE(IsTempNameOf("." + stem + ".Ab12Z9", stem + "b.qmz", 255));
    EXPECT_FALSE(IsTempNameOf("." + stem + "b.qmz.Ab12Z9", stem + "b.qmz", 255));
}

TEST(TempNamesTest, FolderAndBaseOfAPath) {
    const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
        {"a/b/c.qmz", {"a/b", "c.qmz"}},
        {"c.qmz", {".", "c.qmz"}},
        {"/c.qmz", {"/", "c.qmz"}},
        {"a/", {"a", ""}},
    };
    for (const auto& [path, parts] : cases) {
        EXPECT_EQ(FolderOf(path), parts.first) << path;
        EXPECT_EQ(BaseNameOf(path), parts.second) << path;
    }
}

}  // namespace
}  // namespace qm
