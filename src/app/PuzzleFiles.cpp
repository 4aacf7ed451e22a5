// Opening a puzzle into the puzzle screen (chosen in the Open dialog or named on the command
// line), and creating a new one from a typed word list.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/PuzzleScreen.h"
#include "platform/Files.h"
#include "puzzle/Building.h"
#include "puzzle/WordListDialog.h"
#include "shell/Application.h"
#include "shell/FileDialogs.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"
#include "platform/Window.h"

namespace qm {

namespace {

// The document's own words when a file cannot be opened.
constexpr const char* kCouldNotOpen = "The file could not be opened.";

}  // namespace

void PuzzleScreen::LoadPuzzle(const std::string& chosenPath) {
    if (!OpenPuzzle(chosenPath)) PostSwitchRequest(StartScreenCode);
}

bool PuzzleScreen::OpenPuzzle(const std::string& chosenPath) {
    if (mode != PuzzleMode::NoPuzzle) ClosePuzzle(true);
    std::string target = chosenPath;  // the caller may pass our own `path`
    document = std::make_unique<PuzzleDocument>(platform::Files(), documentUi, codec_);
    parts.Attach(document.get());
    document->Open(target);
    path = document->path().empty() ? target : document->path();
    lockedDisk = IsLockedVolume(platform::Files(), path);
    document->SetLocked(lockedDisk);

    if (!BuildOpenedPuzzle(*this)) {
        ClosePuzzle(false);
        return false;
    }
    mode = PuzzleMode::Playing;

    Rect area = App().playArea;
    platform::InvalidateRect(&area, true);
    return true;
}

bool DovoZezuziScreen::OpenStartPuzzle(const std::string& given) {
    // Opening a name where nothing is would make a new, empty puzzle of it: only a file that is
    // there and can be read is opened.
    int error = 0;
    if (!platform::Files().Open(given, FileSystem::Access::ReadOnly, error)) {
        std::fprintf(stderr, "quillmaze: %s: %s\n", given.c_str(), std::strerror(error));
        documentUi.ShowErrorBox(kCouldNotOpen, 0);
        return false;
    }
    return OpenPuzzle(given);
}

void PuzzleScreen::NewPuzzle() {
    std::string chosen = "PUZZLE.QMZ";
    if (!ShowSaveDialog(chosen)) {
        PostSwitchRequest(StartScreenCode);
        return;
    }
    if (mode != PuzzleMode::NoPuzzle) ClosePuzzle(true);

    // Only a file this flow makes is deleted when the word list is cancelled or cannot be saved:
    // a puzzle the user agreed to replace stays as it was until the new list is written over it.
    bool existed = FileExists(platform::Files(), chosen);
    document = std::make_unique<PuzzleDocument>(platform::Files(), documentUi, codec_);
    document->Open(chosen);
    path = document->path().empty() ? chosen : document->path();
    if (!document->HasFile()) {
        // The file could not be made or opened (the user was told): a list typed now could
        // never be kept.
        document.reset();
        PostSwitchRequest(StartScreenCode);
        return;
    }

    ByteBlock block(kWordListBlockSize, 0);
    document->SetWordListBlock(&block);
    bool entered = EnterWordList(block);
    document->SetWordListBlock(nullptr);
    // A replaced puzzle's pieces do not live on in the new one: none of them was loaded, so the
    // save writes the new list alone. It is not removed first: the save's rename replaces it, so a
    // save that fails leaves it whole.
    bool saved = false;
    if (entered) {
        document->SetWordListBlock(&block);
        document->SetModified(true);
        document->Write();
        document->SetWordListBlock(nullptr);
        // A save that failed was reported. Closing must not try again: without the list it
        // would store a puzzle of no words.
        saved = !document->modified();
        document->SetModified(false);
    }
    document->Close();
    document.reset();

    if (saved) {
        LoadPuzzle(path);
        return;
    }
    if (!existed) {
        int error = platform::Files().Remove(path);
        if (error != 0 && error != ENOENT) ShowErrorBox("Cancel EnterWordList DeleteFile Failed", error);
    }
    mode = PuzzleMode::NoPuzzle;
    PostSwitchRequest(StartScreenCode);
}

}  // namespace qm
