/*
 * Encodes a bitmap as PNG in memory, so no file is created unless the encoding succeeds, then
 * moves the bytes into place through a temporary file.
 */
#include "platform/ImageFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "base/FileSystem.h"
#include "platform/qt/QtGdi.h"

namespace qm::platform {

namespace {

// write may take fewer bytes than asked: if 4096 of 10000 go out, data moves on by 4096 and the
// loop retries the remaining 5904.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // a short write past a size limit counts as failure
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

bool SaveBitmapPng(Bitmap bitmap, const Rect& part, const std::string& path) {
    QImage* image = qt::BitmapImage(bitmap);
    if (!image || path.empty()) return false;
    QImage picture = part.IsEmpty() ? *image : image->copy(part.left, part.top, part.Width(), part.Height());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) return false;

    // Same folder as the target, because rename cannot cross file systems.
    std::string temp = FolderOf(path) + "/.quillmaze-png-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; a picture is for anyone the user's umask allows.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    bool ok = WriteAll(fd, bytes.constData(), size_t(bytes.size())) && ::fsync(fd) == 0;
    // close stands left of && so the descriptor is released even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace qm::platform
