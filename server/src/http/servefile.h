// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace httplib {
struct Response;
}

// A regular file opened to be sent: once open it may be removed and is
// still sent whole. Closed on destruction unless serve() handed it to a
// response.
class ServedFile {
public:
    explicit ServedFile(const std::string& path);
    ~ServedFile();
    ServedFile(const ServedFile&) = delete;
    ServedFile& operator=(const ServedFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Streams the file as the response body; the response closes it.
    void serve(httplib::Response& res, const std::string& mime);

private:
    int fd_ = -1;
    int64_t size_ = 0;
};

// Streams a regular file from disk as the response body; false when it
// cannot be opened.
bool serveFile(httplib::Response& res, const std::string& path, const std::string& mime);
