// The program's resources by numeric id: bitmaps (packed DIBs), sounds, menus, accelerator
// tables and dialog templates, held in Qt's resource system. Resource libraries are binary
// resource bundles registered at run time; loading one runs no code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Menus.h"

namespace qm::platform {

// g++ 12 takes scoped enumerators for shadows of the handle types of the same names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class ResourceType { Bitmap, Icon, Wave, Menu, Accelerators, Dialog };
#pragma GCC diagnostic pop

// The resource's bytes. Bitmaps are packed DIBs (header, colour table, rows: a BMP file without
// its 14-byte file header); icons are PNG images; waves are RIFF WAVE images; menus, accelerators
// and dialogs are the program's own text tables. Nothing when absent.
std::optional<std::vector<uint8_t>> LoadResource(ResourceType type, int id);

// A resource library: a bundle file whose resources are then found as `library`'s own.
struct ResourceLibraryObject;
using ResourceLibrary = ResourceLibraryObject*;
[[nodiscard]] ResourceLibrary LoadResourceLibrary(std::string_view path);  // null when it cannot be loaded
void FreeResourceLibrary(ResourceLibrary library);
std::optional<std::vector<uint8_t>> LoadResource(ResourceLibrary library, ResourceType type, int id);

// Where a resource lives inside a bundle: "qm/<type>/<id>" (type bitmap, icon, wave, menu,
// accelerators or dialog). The program's own bundle holds them below "/quillmaze"; a resource
// library's bundle holds them at its top.
std::string ResourceName(ResourceType type, int id);

// Checks a .bmp file image (file header, information header, colour table and row sizes) and
// returns its packed DIB: the information header, the colour table and the rows, contiguous.
// Only uncompressed 1, 4, 8, 16, 24 and 32-bit images are accepted. Nothing when malformed.
std::optional<std::vector<uint8_t>> PackedDibFromBmpFile(const uint8_t* data, size_t size);

// ---- the program's own tables ----
// A menu table: the popups of a bar, each with its items. An item is a command (id and text), a
// separator, or a popup of its own (text and items).
struct MenuItemTemplate {
    int id = 0;
    std::string text;
    bool separator = false;
    bool popup = false;
    std::vector<MenuItemTemplate> items;
};
struct MenuTemplate {
    std::vector<MenuItemTemplate> popups;
};
// The tables are JSON texts. A table with any malformed entry is refused as a whole.
std::optional<MenuTemplate> ParseMenuTemplate(std::string_view text);
std::optional<MenuTemplate> LoadMenuTemplate(int id);
std::optional<AccelTable> ParseAcceleratorTable(std::string_view text);

// The running program's own file, and its folder.
std::string ProgramPath();
std::string ProgramFolder();

}  // namespace qm::platform
