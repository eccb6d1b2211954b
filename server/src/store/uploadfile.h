// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/sha256.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The temporary file an upload streams into, hashed on the way. Removed on
// destruction unless it was moved to its final place.
class UploadFile {
public:
    explicit UploadFile(std::string directory);
    ~UploadFile();
    UploadFile(const UploadFile&) = delete;
    UploadFile& operator=(const UploadFile&) = delete;

    bool open();
    bool write(const char* data, size_t length);
    // Flushes the bytes to the disk and closes the file.
    bool close();
    // Renames the file and flushes its folder entry.
    bool moveTo(const std::string& target);
    static bool syncDirectory(const std::string& directory);

    const std::string& path() const { return path_; }
    int64_t size() const { return size_; }
    std::string sha256Hex() { return hash_.hex(); }

private:
    std::string directory_;
    std::string path_;
    FILE* file_ = nullptr;
    int64_t size_ = 0;
    bool moved_ = false;
    Sha256 hash_;
};
