// The command table against the program's own menu and accelerator resources: every id they
// send has exactly one row, every row is sent by one of them, and each row names the popup its
// item is in.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "app/CommandTable.h"
#include "platform/Menus.h"
#include "platform/Resources.h"
#include "support/PlatformEnvironment.h"

namespace qm {
namespace {

using namespace platform;

// Where an id is found in the resources: the titles of the popups that hold it, and whether a
// key sends it.
struct Found {
    std::set<std::string> popups;
    bool key = false;
};

void Collect(const MenuItemTemplate& popup, const std::string& title, std::map<int, Found>& found) {
    for (const MenuItemTemplate& item : popup.items) {
        if (item.popup)
            Collect(item, title, found);
        else if (!item.separator)
            found[item.id].popups.insert(title);
    }
}

// The ids of every menu and accelerator table the program holds: the tables are the files
// <type>-<id>.json of the resources folder, each bundled under its id.
std::map<int, Found> ResourceIds() {
    std::map<int, Found> found;
    const std::regex name("(menu|accelerators)-([0-9]+)\\.json");
    for (const auto& entry : std::filesystem::directory_iterator(QM_RESOURCE_TABLES)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (!std::regex_match(file, m, name)) continue;
        const int id = std::stoi(m[2].str());
        if (m[1] == "menu") {
            const std::optional<MenuTemplate> menu = LoadMenuTemplate(id);
            EXPECT_TRUE(menu) << file;
            if (!menu) continue;
            for (const MenuItemTemplate& popup : menu->popups) Collect(popup, popup.text, found);
        } else {
            const std::optional<AccelTable> table = LoadAcceleratorResource(id);
            EXPECT_TRUE(table) << file;
            if (!table) continue;
            for (const AccelEntry& e : table->entries) found[e.command].key = true;
        }
    }
    return found;
}

std::string TitleOf(Popup popup) {
    switch (popup) {
        case Popup::File: return "&File";
        case Popup::WordSearch: return "&Word Search";
        case Popup::PrintLayout: return "&Print Layout";
        case Popup::None: break;
    }
    return "";
}

TEST(CommandTable, EveryIdOfTheResourcesHasOneRowAndEveryRowIsInThem) {
    const std::map<int, Found> resources = ResourceIds();
    ASSERT_TRUE(resources.count(IdOf(CommandId::Exit)) && resources.count(IdOf(CommandId::GridLines)) &&
                resources.count(IdOf(CommandId::PlaySolvedSound)))
        << "both menus and the keys were read";
    std::map<int, int> rows;
    for (const CommandRow& row : CommandTable()) ++rows[IdOf(row.id)];
    for (const auto& [id, found] : resources) {
        EXPECT_EQ(rows[id], 1) << id;
        const CommandRow* row = FindCommand(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(IdOf(row->id), id);
    }
    for (const CommandRow& row : CommandTable()) {
        EXPECT_EQ(rows[IdOf(row.id)], 1) << IdOf(row.id);
        EXPECT_TRUE(resources.count(IdOf(row.id))) << IdOf(row.id) << " is sent by no menu or key";
        EXPECT_NE(row.run, nullptr) << IdOf(row.id);
    }
    // Ids between and beside the commands' are nobody's.
    for (int id : {0, 100, 115, 131, 132, 136, 137, 150, 153, 0xFFFF}) EXPECT_EQ(FindCommand(id), nullptr) << id;
}

TEST(CommandTable, EachRowNamesThePopupItsItemIsIn) {
    const std::map<int, Found> resources = ResourceIds();
    for (const CommandRow& row : CommandTable()) {
        const int id = IdOf(row.id);
        SCOPED_TRACE(id);
        const auto it = resources.find(id);
        ASSERT_NE(it, resources.end());
        if (row.popup == Popup::None) {
            EXPECT_TRUE(it->second.popups.empty()) << "a key-only command has no item";
            EXPECT_TRUE(it->second.key);
        } else {
            EXPECT_EQ(it->second.popups, std::set<std::string>{TitleOf(row.popup)});
        }
    }
}

// The letter a label underlines (after a single '&'), in lower case, or 0 for none.
char Mnemonic(std::string_view label) {
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] != '&') return char(std::tolower(static_cast<unsigned char>(label[i + 1])));
        ++i;
    }
    return 0;
}

TEST(CommandTable, MnemonicsAreUniqueWithinEachMenu) {
    // As the items read at run time: a row's label replaces the resource's text, either way round.
    for (int menuId : {108, 137}) {
        const std::optional<MenuTemplate> menu = LoadMenuTemplate(menuId);
        ASSERT_TRUE(menu) << menuId;
        for (const MenuItemTemplate& popup : menu->popups) {
            for (bool lowerCase : {false, true}) {
                MenuFacts facts;
                facts.lowerCase = lowerCase;
                std::map<char, std::string> taken;
                for (const MenuItemTemplate& item : popup.items) {
                    if (item.popup || item.separator) continue;
                    const CommandRow* row = FindCommand(item.id);
                    const std::string label{row && row->label ? row->label(facts) : std::string_view(item.text)};
                    const char key = Mnemonic(label);
                    if (key == 0) continue;
                    const auto [it, fresh] = taken.emplace(key, label);
                    EXPECT_TRUE(fresh) << popup.text << ": \"" << label << "\" and \"" << it->second << "\"";
                }
            }
        }
    }
}

}  // namespace
}  // namespace qm
