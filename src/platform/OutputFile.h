// What a command makes (a picture, a PDF, a puzzle) goes to its place through here, so that the
// place is only ever changed by a complete, flushed file:
// - The work is done in a folder of its own beside the target (named as base/FileSystem.h says,
//   locked while the run lasts, removed with everything in it by the next run once nobody holds
//   it), in a file named as the target; the producer may write it as it likes (saves inside
//   included) and it is then renamed into place.
// - Without replacing, the last step refuses to replace anything: a file that appeared meanwhile
//   is kept, whoever made it.
// - A symbolic link is written through: its target is replaced, the link kept.
// - A character device or a FIFO (a terminal, /dev/stdout on a pipe) and "-" (standard output)
//   are written directly and never replaced; the work is then done in the temporary folder.
// - A folder, a block device or a socket is refused, as is an output that is one of the inputs
//   (the same file, also through a link), and a file or folder nobody may write (even for root).
#pragma once

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

namespace qm::platform {

enum class Replacing { Never, Allowed };

class OutputFile {
public:
    // Prepares `target` for the work. `inputs` are the files the output is made from.
    OutputFile(const std::string& target, Replacing replacing, const std::vector<std::string>& inputs = {});
    // Removes the work unless it was put in place.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False when the output cannot be made (Reason() says why); nothing was changed then.
    bool Ready() const { return error_ == 0 && !isInput_; }
    // Where the producer writes the whole output, as a regular file (not there yet).
    const std::string& WorkPath() const { return workPath_; }
    // Puts the finished file in place (flushed to the disk first), or copies it into the device.
    // False with Reason() on failure; the place is then as it was (a device may have taken part).
    bool Commit();

    // errno of what failed, EEXIST when replacing was not allowed and the target exists.
    int Error() const { return error_; }
    // Why the output could not be made, for a message.
    std::string Reason() const;

private:
    enum class Mode { Replace, Direct };

    void Prepare(const std::string& target);
    bool Fail(int error);
    bool IsAnInput(int fd) const;
    bool IsAnInput(const std::string& path) const;
    bool IsAnInput(const struct stat& st) const;
    bool CommitByRename();
    bool CommitDirect();
    void RemoveWork();

    Replacing replacing_;
    Mode mode_ = Mode::Replace;
    std::string final_;  // the file replaced (a link's target), or the device
    std::string workFolder_;
    std::string workPath_;
    int lockFd_ = -1;    // the work folder, locked
    int directFd_ = -1;  // the device or standard output written directly
    bool closeDirect_ = false;
    std::vector<std::pair<unsigned long, unsigned long>> inputs_;  // device and inode of each input
    int error_ = 0;
    std::string refusal_;  // our own words for a refusal the errno does not tell
    bool isInput_ = false;
    bool committed_ = false;
};

// Moves `from` to `to` only when nothing is at `to`: EEXIST when something is, else 0 or errno.
// A rename that refuses to replace, or where the file system has none, a hard link and then the
// removal of `from`, or where it has no hard links, `to` created exclusively and then replaced.
int MoveWithoutReplacing(const std::string& from, const std::string& to);
// The second and third ways on their own, for the file systems that need them.
int MoveByLink(const std::string& from, const std::string& to);
int MoveOverReservation(const std::string& from, const std::string& to);

}  // namespace qm::platform
