// `quillmaze info FILE`: runs the puzzle reader on a file, answering every box with OK, and
// describes what it found as one JSON object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/FileSystem.h"
#include "document/PictureCodec.h"

namespace qm {

struct InfoResult {
    std::string output;  // for standard output: the JSON object and a line break
    std::string errors;  // for standard error: the usage line, or why the file is no puzzle
    int exitStatus = 0;  // 0 read, 1 refused or not opened, 2 usage error
};

// The report for the puzzle file at `path`; none for a file that is no puzzle at all.
InfoResult PuzzleInfo(const std::string& path, FileSystem& files, PictureCodec& codec);

// The command with the arguments that follow "info": exactly one file name.
InfoResult RunInfoCommand(const std::vector<std::string>& args, FileSystem& files, PictureCodec& codec);

// A JSON string literal (quotes included) of Windows-1252 bytes.
std::string JsonString(std::string_view cp1252);

}  // namespace qm
