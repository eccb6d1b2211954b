// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/servefile.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

bool serveFile(httplib::Response& res, const std::string& path, const std::string& mime)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    auto handle = std::make_shared<int>(fd);
    res.set_content_provider(
        static_cast<size_t>(st.st_size), mime,
        [handle](size_t offset, size_t length, httplib::DataSink& sink) {
            char buf[64 * 1024];
            const size_t want = std::min(length, sizeof buf);
            const ssize_t n = ::pread(*handle, buf, want, static_cast<off_t>(offset));
            if (n <= 0)
                return false;
            return sink.write(buf, static_cast<size_t>(n));
        },
        [handle](bool) { ::close(*handle); });
    return true;
}
