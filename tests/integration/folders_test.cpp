#include <gtest/gtest.h>

#include <fstream>

#include "platform/Files.h"
#include "support/TempDir.h"

namespace qm::platform {
namespace {

TEST(Folders, CreateExistAndRefuse) {
    test::TempDir dir;
    const std::string puzzles = dir.File("Quillmaze");
    EXPECT_FALSE(FolderExists(puzzles));
    EXPECT_EQ(CreateFolder(puzzles), 0);
    EXPECT_TRUE(FolderExists(puzzles));
    EXPECT_EQ(CreateFolder(puzzles), 0);  // already there: fine

    // A file in the way is not a folder, and no folder can be made inside a missing one.
    const std::string file = dir.File("plain");
    std::ofstream(file) << "x";
    EXPECT_FALSE(FolderExists(file));
    EXPECT_EQ(CreateFolder(file), EEXIST);
    EXPECT_EQ(CreateFolder(dir.File("missing/Puzzles")), ENOENT);
    EXPECT_NE(CreateFolder("/proc/quillmaze-test"), 0);
    EXPECT_FALSE(CurrentFolder().empty());
}

}  // namespace
}  // namespace qm::platform
