// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/servefile.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

ServedFile::ServedFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    // Directories, FIFOs and devices are refused; fd_ and size_ are set only after both checks
    // pass, so isOpen() is false on any failure.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = st.st_size;
}

ServedFile::~ServedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void ServedFile::serve(httplib::Response& res, const std::string& mime)
{
    // The descriptor moves into a handle shared by both callbacks and fd_ becomes -1, so the
    // destructor leaves it open and the releaser closes it.
    auto handle = std::make_shared<int>(fd_);
    fd_ = -1;
    res.set_content_provider(
        static_cast<size_t>(size_), mime,
        [handle](size_t offset, size_t length, httplib::DataSink& sink) {
            char buf[64 * 1024];
            const size_t want = std::min(length, sizeof buf);
            // pread reads at the given offset without moving a shared file position, at most 64
            // KiB per call; an error or early end returns false and stops the body.
            const ssize_t n = ::pread(*handle, buf, want, static_cast<off_t>(offset));
            if (n <= 0)
                return false;
            return sink.write(buf, static_cast<size_t>(n));
        },
        [handle](bool) { ::close(*handle); });
}

bool serveFile(httplib::Response& res, const std::string& path, const std::string& mime)
{
    ServedFile file(path);
    if (!file.isOpen())
        return false;
    file.serve(res, mime);
    return true;
}
