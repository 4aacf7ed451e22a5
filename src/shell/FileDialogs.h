// The program's file dialogs and folders: the Open dialog with its panel ("Create New Puzzle",
// "Open Example Puzzle"), the Save dialog with the program's own Replace question, and the folders
// they start in.
#pragma once

#include <optional>
#include <string>

namespace qm {

// The home folder: $QUILLMAZE_HOME when set, else $HOME ("" when neither is).
std::string HomeFolder();
// The program's folder in it, "Quillmaze", which the Save dialog creates, and its "Puzzles", the
// first folder of the first Open dialog when it exists.
std::string QuillmazeFolder();
std::string DefaultPuzzleFolder();

// The example puzzles beside the program whose file is `programPath`: its folder's "Puzzles"
// when that exists (the build tree), else "../share/quillmaze/Puzzles" from its folder when that
// exists (installed), else the first of the two. Only the program's own path decides, never the
// command line. Nothing when `programPath` is not absolute or lies in the root folder.
std::optional<std::string> ExamplesFolder(const std::string& programPath);
// The examples folder of this program.
std::optional<std::string> ProgramExamplesFolder();

// The Open dialog. True when a file was chosen (its full path goes to `path`) or "Create New
// Puzzle" was pressed (`createNewRequested` is then set; `path` keeps the last choice).
bool ShowOpenDialog(std::string& path);
// The Save dialog, offering `name`; a chosen file that exists is replaced only after the Replace
// question. True when a name was accepted: `name` becomes its full path.
bool ShowSaveDialog(std::string& name);

// Forgets the names and the folder the dialogs keep for the run (tests start each case afresh).
void ResetFileDialogs();

}  // namespace qm
