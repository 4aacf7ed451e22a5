/*
 * Runs the Open and Save dialogs and works out the folders they start in. Both loop round the
 * platform's dialog: Open comes back when the examples button was pressed, Save when the user
 * declines to replace a file. What outlives a call, such as the last opened path, the first-time
 * flags and the request for a new puzzle, is kept in App(), so one call affects the next.
 */
#include "shell/FileDialogs.h"

#include <cstdlib>
#include <filesystem>

#include "base/FileSystem.h"
#include "platform/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "shell/Application.h"
#include "shell/Questions.h"
#include "shell/Utilities.h"

namespace qm {
namespace {

constexpr int kOpenPanel = 119;
constexpr int kCreateNewButton = 1000;
constexpr int kOpenExampleButton = 1001;
constexpr const char* kFilterName = "Puzzles";
constexpr const char* kExtension = "qmz";

// A path without a slash is returned whole; "/a/b.qmz" gives "b.qmz".
std::string LeafOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The panel's buttons end the Open dialog as if it was cancelled; the caller then reads which.
class OpenPanelHook final : public platform::DialogProc {
public:
    bool exampleRequested = false;

    bool OnInit(platform::Dialog dialog) override {
        CenterOnScreen(dialog);
        return true;
    }
    bool OnCommand(platform::Dialog dialog, int id, int) override {
        if (id == kCreateNewButton) {
            App().createNewRequested = 1;
        } else if (id == kOpenExampleButton) {
            exampleRequested = true;
        } else {
            return false;
        }
        // Both buttons end as a cancel, so the platform call returns no path and only the flags
        // set above tell them from a real Cancel.
        platform::EndDialog(dialog, platform::IDCANCEL);
        return true;
    }
};

class SaveHook final : public platform::DialogProc {
public:
    bool OnInit(platform::Dialog dialog) override {
        CenterOnScreen(dialog);
        return true;
    }
};

// Makes the folder when it is missing; a failure is reported with its errno. True when the
// folder is there afterwards.
bool EnsureFolder(const std::string& folder) {
    if (platform::FolderExists(folder)) return true;
    const int error = platform::CreateFolder(folder);
    if (error != 0) {
        ShowErrorBox("CreateDirectory Failed", error);
        return false;
    }
    return true;
}

}  // namespace

std::string HomeFolder() {
    // The first variable that is set and not empty wins, so QUILLMAZE_HOME overrides HOME, and an
    // empty one is passed over.
    for (const char* name : {"QUILLMAZE_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

std::string QuillmazeFolder() {
    std::string home = HomeFolder();
    if (home.empty()) return {};
    // Avoids a doubled slash: "/home/u" gives "/home/u/Quillmaze" and "/" gives "/Quillmaze".
    if (home.back() != '/') home.push_back('/');
    return home + "Quillmaze";
}

std::string DefaultPuzzleFolder() {
    const std::string folder = QuillmazeFolder();
    return folder.empty() ? std::string() : folder + "/Puzzles";
}

// For "/opt/qm/bin/prog" this tries "/opt/qm/bin/Puzzles", then "/opt/qm/share/quillmaze/Puzzles".
// If neither exists the first is still returned, so a result does not prove that the folder is
// there. A relative path, or a program directly in the root, gives nothing.
std::optional<std::string> ExamplesFolder(const std::string& programPath) {
    if (programPath.empty() || programPath.front() != '/') return std::nullopt;
    const size_t slash = programPath.find_last_of('/');
    if (slash == 0) return std::nullopt;
    const std::string folder = programPath.substr(0, slash);
    const std::string beside = folder + "/Puzzles";
    if (platform::FolderExists(beside)) return beside;
    const std::string installed =
        (std::filesystem::path(folder).parent_path() / "share" / "quillmaze" / "Puzzles").lexically_normal().string();
    if (platform::FolderExists(installed)) return installed;
    return beside;
}

std::optional<std::string> ProgramExamplesFolder() { return ExamplesFolder(platform::ProgramPath()); }

bool ShowOpenDialog(std::string& path) {
    Application& app = App();
    const std::string defaultFolder = DefaultPuzzleFolder();
    std::string candidate;
    if (platform::FolderExists(defaultFolder)) {
        candidate = defaultFolder;
    } else if (auto examples = ProgramExamplesFolder()) {
        candidate = *examples;
    }

    OpenPanelHook hook;
    platform::FileDialogRequest request;
    request.filterName = kFilterName;
    request.extension = kExtension;
    // Only the first Open dialog of the run is given a starting folder; later ones get one only
    // after the examples button.
    request.firstFolder = app.openFolderFirstTime ? candidate : std::string();
    request.fileName = LeafOf(app.openName);
    request.panelTemplate = kOpenPanel;
    request.hook = &hook;

    std::optional<std::string> chosen;
    for (;;) {
        hook.exampleRequested = false;
        // Cleared on each round because the hook only ever sets it; a 1 left from an earlier
        // dialog would make a plain Cancel return true.
        app.createNewRequested = 0;
        chosen = platform::GetOpenFileName(request);
        if (!hook.exampleRequested) break;
        // Again, in the examples folder (the folder of the previous first one if it has none).
        if (auto examples = ProgramExamplesFolder()) request.firstFolder = *examples;
    }
    if (chosen) app.openName = *chosen;
    // After a cancel or a request for a new puzzle this is the path chosen earlier, so the caller
    // must look at the result and createNewRequested before using it.
    path = app.openName;
    app.openFolderFirstTime = false;
    return chosen.has_value() || app.createNewRequested != 0;
}

bool ShowSaveDialog(std::string& name) {
    Application& app = App();
    std::string firstFolder;
    const std::string programFolder = QuillmazeFolder();
    // The outer folder has to exist before the inner one can be made. Both are made even if the
    // user then cancels; if either fails, the dialog still opens, without a folder of ours to
    // start in.
    if (EnsureFolder(programFolder)) {
        const std::string puzzles = programFolder + "/Puzzles";
        if (EnsureFolder(puzzles)) firstFolder = puzzles;
    }
    // A folder that cannot be written (a CD, a read-only mount) is no place to start a new puzzle:
    // asked of the name offered there, as a save of it would be made.
    const bool locked = platform::Files().IsLockedFolderOf(platform::FileDialogFolder() + "/" + name);

    SaveHook hook;
    platform::FileDialogRequest request;
    request.filterName = kFilterName;
    request.extension = kExtension;
    // A locked folder brings the default folder back even after the first save.
    request.firstFolder = app.saveFolderFirstTime || locked ? firstFolder : std::string();
    request.fileName = name;
    request.hook = &hook;

    std::optional<std::string> chosen;
    for (;;) {
        chosen = platform::GetSaveFileName(request);
        if (!chosen) break;
        const std::string title = LeafOf(*chosen);
        // The caller's name changes on every round, so declining a replacement and then cancelling
        // leaves the last file name tried, without its folder.
        name = title;
        request.fileName = title;
        // A nonzero result ends the loop without a question; 0 means that the file is there. Any
        // answer but 1 shows the dialog again with the same name.
        if (platform::Files().Exists(*chosen) != 0) break;
        if (AskReplace("Replace existing \"" + platform::FileNameForDisplay(title) + "\"?") == 1) break;
    }
    // On success the caller gets the full path in place of the bare file name.
    if (chosen) name = *chosen;
    app.saveFolderFirstTime = false;
    return chosen.has_value();
}

// The first-time flags are left alone, so this does not bring back the starting folders of the
// run's first dialogs.
void ResetFileDialogs() {
    App().openName.clear();
    platform::ForgetFileDialogFolder();
}

}  // namespace qm
