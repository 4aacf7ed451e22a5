// Files and folders made beside a file while a new version of it is written (saves of a puzzle,
// the files the commands make), named as base/FileSystem.h says, and the removal of those a run
// that is no longer alive left behind. A run holds a lock (flock) on its own until it is done;
// the system drops the lock when the process ends, however it ends, so one that can be locked
// belongs to no running process.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace qm::platform {

// The longest file name `folder` takes, as its file system says (kDefaultNameMax when it does not).
size_t NameMaxOf(const std::string& folder);

// Whether two files' details name one file (the same device and inode).
bool SameFile(const struct stat& a, const struct stat& b);
// The process's file-creation mask, read without changing it.
mode_t CurrentUmask();

enum class TempKind { File, Folder };

// Creates a new, uniquely and exclusively named file (opened for reading and writing) or folder
// (opened for reading) beside a file named `base` in `folder`, locked for as long as the returned
// descriptor is open, after removing the leftovers of `base` there. -1 with `error` set on
// failure; `path` receives the name made.
int CreateLockedTemp(const std::string& folder, const std::string& base, TempKind kind, std::string& path, int& error);

// Removes a folder made by CreateLockedTemp with the files in it, and closes its descriptor.
void RemoveTempFolder(int fd, const std::string& path);

// Removes what runs that are no longer alive left beside `base` in `folder`: files, and folders
// with the files in them. Only the user's own; one that anybody holds is kept.
void RemoveStaleTemps(const std::string& folder, const std::string& base);

}  // namespace qm::platform
