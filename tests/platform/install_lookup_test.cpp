// Where the program finds its examples folder and its title library: beside the executable in the
// build tree, in ../share/quillmaze when installed, and beside it (absent) when neither is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/TitleScreen.h"
#include "shell/FileDialogs.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

struct Tree {
    test::TempDir dir;
    fs::path bin = dir.Path() / "prefix" / "bin";
    fs::path share = dir.Path() / "prefix" / "share" / "quillmaze";
    Tree() { fs::create_directories(bin); }
    std::string Program() const { return (bin / "quillmaze").string(); }
};

TEST(InstallLookup, InstalledTreeIsFoundInShare) {
    Tree tree;
    fs::create_directories(tree.share / "Puzzles");
    Touch(tree.share / "fallow.rcc");
    EXPECT_EQ(ExamplesFolder(tree.Program()), (tree.share / "Puzzles").string());
    EXPECT_EQ(TitleLibraryPath(tree.bin.string()), (tree.share / "fallow.rcc").string());
}

TEST(InstallLookup, BesideTheProgramComesFirst) {
    Tree tree;
    fs::create_directories(tree.share / "Puzzles");
    Touch(tree.share / "fallow.rcc");
    fs::create_directories(tree.bin / "Puzzles");
    Touch(tree.bin / "fallow.rcc");
    EXPECT_EQ(ExamplesFolder(tree.Program()), (tree.bin / "Puzzles").string());
    EXPECT_EQ(TitleLibraryPath(tree.bin.string()), (tree.bin / "fallow.rcc").string());
}

TEST(InstallLookup, NeitherThereGivesThePathBesideTheProgram) {
    Tree tree;
    // A share/quillmaze holding neither is not chosen.
    fs::create_directories(tree.share);
    EXPECT_EQ(ExamplesFolder(tree.Program()), (tree.bin / "Puzzles").string());
    EXPECT_EQ(TitleLibraryPath(tree.bin.string()), (tree.bin / "fallow.rcc").string());
    EXPECT_EQ(TitleLibraryPath(std::string()), "");
}

}  // namespace
}  // namespace qm
