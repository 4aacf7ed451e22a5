// The common dialogs: Open and Save file dialogs (with the program's own panel and hook), the
// font dialog and the colour dialog. Each is modal, owned by the main window, centred on the
// screen, and runs through the modal host as ModalKind::CommonDialog, so tests answer it with
// ModalAnswer::ChosenFile, ChosenFont or ChosenColour and read what was offered in the
// ModalRecord.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Types.h"
#include "platform/Dialogs.h"

namespace qm::platform {

// ---- file dialogs ----
struct FileDialogRequest {
    std::string title;        // "" gives "Open" or "Save As"
    std::string filterName;   // the one filter's name, e.g. "Puzzles"
    std::string extension;    // without the dot: the filter shows files with it in any letter
                              // case, and a name typed without an extension gets it
    std::string firstFolder;  // "" (or a folder that is gone): where the file dialogs last were
    std::string fileName;     // the name offered
    int panelTemplate = 0;    // a child template shown below the dialog's own controls (0: none)
    // Sees OnInit (the Dialog handle is the whole file dialog, so centring it centres everything)
    // and the panel's OnCommand. EndDialog on the handle ends the file dialog as if cancelled.
    DialogProc* hook = nullptr;
};

// The full path of an existing file the user chose, or nothing.
std::optional<std::string> GetOpenFileName(const FileDialogRequest& request);
// The full path the user chose in an existing folder, or nothing. It never asks about replacing
// a file that exists: that question is the program's own.
std::optional<std::string> GetSaveFileName(const FileDialogRequest& request);

// Where a file dialog without a first folder starts: the folder a file dialog was last in when
// it still exists, else the process's current folder.
std::string FileDialogFolder();
// Forgets that folder, as at the start of a run (tests).
void ForgetFileDialogFolder();

// Paths are the file system's bytes (UTF-8), not the program's 8-bit text: a name to show in a
// dialog or message goes through this first (characters outside Windows-1252 become '?').
std::string FileNameForDisplay(std::string_view fileSystemName);

// What a file dialog makes of a typed `name` when it starts in `folder`: a bare or relative
// name lies in the folder, and one without an extension gets `extension`.
std::string ResolveTypedName(std::string_view name, std::string_view folder, std::string_view extension);

// ---- font dialog ----
struct FontRequest {
    LogFont logFont;  // shown first; the height's magnitude is the character height in pixels
    ColorRef colour = 0;
    int minSize = 0;  // the sizes offered, in points (0 and 0: any)
    int maxSize = 0;
    bool effects = true;  // strike-out, underline and colour offered; without, the given ones stay
};

struct FontChoice {
    LogFont logFont;  // the given font with the face, style, effects and size chosen; the
                      // height is the character height in the negative form
    ColorRef colour = 0;
    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// The font and colour the user chose, or nothing when cancelled.
std::optional<FontChoice> ChooseFont(const FontRequest& request);

struct NamedColour {
    const char* name;
    ColorRef colour;
};
// The colours the font dialog offers, in its order.
const std::array<NamedColour, 16>& FontDialogColours();

// Points for a height in pixels at `dpi` (its magnitude, rounded), and the negative (character)
// height of a size in points.
int PointSizeOfHeight(int32_t height, int dpi);
int32_t HeightOfPointSize(int points, int dpi);
// The sizes the size list holds within the limits (0 and 0: all of them).
std::vector<int> FontSizesOffered(int minSize, int maxSize);
// What OK gives for a request when nothing was changed: the size shown (the given one held to
// the limits) in the negative form, the style reduced to regular or bold.
FontChoice OfferedFontChoice(const FontRequest& request, int dpi);
// The screen's pixels per inch, as the program's device contexts report them.
int ScreenDpi();

// ---- colour dialog ----
struct ColourRequest {
    ColorRef colour = 0;                       // selected first (its low 24 bits)
    std::array<ColorRef, 16> customColours{};  // what the custom colour boxes show
};

// The colour the user chose from the basic and custom colours, or nothing when cancelled. OK at
// once gives the colour offered. Custom colours can be chosen but not defined: the part of the
// dialog that mixes colours is not offered.
std::optional<ColorRef> ChooseColour(const ColourRequest& request);

}  // namespace qm::platform
