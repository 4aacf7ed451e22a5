// The program's resources by numeric id: bitmaps (packed DIBs), sounds, menus, accelerator
// tables and dialog templates, held in Qt's resource system. Resource libraries are binary
// resource bundles registered at run time; loading one runs no code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

enum class ResourceType { Bitmap, Icon, Wave, Menu, Accelerators, Dialog };

// The resource's bytes. Bitmaps are packed DIBs (header, colour table, rows: a BMP file without
// its 14-byte file header); icons are PNG images; waves are RIFF WAVE images; menus, accelerators
// and dialogs are the program's own text tables. Nothing when absent.
std::optional<std::vector<uint8_t>> LoadResource(ResourceType type, int id);

// A resource library: a bundle file whose resources are then found as `library`'s own.
struct ResourceLibraryObject;
using ResourceLibrary = ResourceLibraryObject*;
ResourceLibrary LoadResourceLibrary(std::string_view path);  // null when it cannot be loaded
void FreeResourceLibrary(ResourceLibrary library);
std::optional<std::vector<uint8_t>> LoadResource(ResourceLibrary library, ResourceType type, int id);

// The running program's own file, and its folder.
std::string ProgramPath();
std::string ProgramFolder();

}  // namespace qm::platform
