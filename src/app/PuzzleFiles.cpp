// Opening a puzzle into the puzzle screen (chosen in the Open dialog or named on the command
// line), and creating a new one from a typed word list.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/PuzzleScreen.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "puzzle/Building.h"
#include "puzzle/WordListDialog.h"
#include "shell/Application.h"
#include "shell/FileDialogs.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"

namespace qm {

namespace {

// The document's own words when a file cannot be opened.
constexpr const char* kCouldNotOpen = "The file could not be opened.";
constexpr const char* kDamagedNotice =
    "This puzzle file is damaged, so it is open for reading only; nothing in it will be changed.";

}  // namespace

void PuzzleScreen::LoadPuzzle(const std::string& chosenPath) {
    if (!OpenPuzzle(chosenPath)) PostSwitchRequest(StartScreenCode);
}

bool PuzzleScreen::OpenPuzzle(const std::string& chosenPath) {
    if (state.mode != PuzzleMode::NoPuzzle) ClosePuzzle(true);
    std::string target = chosenPath;  // the caller may pass the state's own `path`
    state.file.document = std::make_unique<PuzzleDocument>(platform::Files(), state.documentUi, codec_);
    state.file.parts.Attach(state.file.document.get());
    state.file.document->Open(target);
    state.file.path = state.file.document->path().empty() ? target : state.file.document->path();
    state.file.lockedDisk = IsLockedVolume(platform::Files(), state.file.path);
    state.file.document->SetLocked(state.file.lockedDisk);

    if (!BuildOpenedPuzzle(state)) {
        ClosePuzzle(false);
        return false;
    }
    // What could not be read would be lost by a save, so a damaged file is only looked at; a
    // puzzle that cannot be written is locked as one on a locked volume, with its notices.
    if (state.file.document->Damaged()) state.documentUi.MessageBox(kDamagedNotice, "Notice");
    state.file.lockedDisk = state.file.lockedDisk || state.file.document->ReadOnly();
    state.file.document->SetLocked(state.file.lockedDisk);
    state.mode = PuzzleMode::Playing;

    Rect area = App().playArea;
    platform::InvalidateRect(&area, true);
    return true;
}

bool PuzzleScreen::OpenStartPuzzle(const std::string& given) {
    // Opening a name where nothing is would make a new, empty puzzle of it: only a file that is
    // there and can be read is opened.
    int error = 0;
    if (!platform::Files().Open(given, FileSystem::Access::ReadOnly, error)) {
        std::fprintf(stderr, "quillmaze: %s: %s\n", given.c_str(), std::strerror(error));
        state.documentUi.ShowErrorBox(kCouldNotOpen, 0);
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
    if (state.mode != PuzzleMode::NoPuzzle) ClosePuzzle(true);

    // Only a file this flow makes is deleted when the word list is cancelled or cannot be saved:
    // a puzzle the user agreed to replace stays as it was until the new list is written over it.
    bool existed = FileExists(platform::Files(), chosen);
    state.file.document = std::make_unique<PuzzleDocument>(platform::Files(), state.documentUi, codec_);
    state.file.document->Open(chosen);
    state.file.path = state.file.document->path().empty() ? chosen : state.file.document->path();
    if (!state.file.document->HasFile()) {
        // The file could not be made or opened (the user was told): a list typed now could
        // never be kept.
        state.file.document.reset();
        PostSwitchRequest(StartScreenCode);
        return;
    }

    ByteBlock block(kWordListBlockSize, 0);
    state.file.document->SetWordListBlock(&block);
    bool entered = EnterWordList(block);
    state.file.document->SetWordListBlock(nullptr);
    // A replaced puzzle's pieces do not live on in the new one: none of them was loaded, so the
    // save writes the new list alone. It is not removed first: the save's rename replaces it, so a
    // save that fails leaves it whole.
    bool saved = false;
    if (entered) {
        state.file.document->SetWordListBlock(&block);
        state.file.document->SetModified(true);
        state.file.document->Write();
        state.file.document->SetWordListBlock(nullptr);
        // A save that failed was reported. Closing must not try again: without the list it
        // would store a puzzle of no words.
        saved = !state.file.document->modified();
        state.file.document->SetModified(false);
    }
    state.file.document->Close();
    state.file.document.reset();

    if (saved) {
        LoadPuzzle(state.file.path);
        return;
    }
    if (!existed) {
        int error = platform::Files().Remove(state.file.path);
        if (error != 0 && error != ENOENT) ShowErrorBox("Cancel EnterWordList DeleteFile Failed", error);
    }
    state.mode = PuzzleMode::NoPuzzle;
    PostSwitchRequest(StartScreenCode);
}

}  // namespace qm
