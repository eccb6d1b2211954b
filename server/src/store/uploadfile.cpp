// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uploadfile.h"

#include "util/crypto.h"

#include <fcntl.h>
#include <unistd.h>

UploadFile::UploadFile(std::string directory) : directory_(std::move(directory)) {}

UploadFile::~UploadFile()
{
    if (file_)
        std::fclose(file_);
    if (!moved_ && !path_.empty())
        ::unlink(path_.c_str());
}

bool UploadFile::open()
{
    // 12 random bytes give a 24-digit hex name. O_EXCL makes a name clash fail instead of reusing
    // a file, and clearing path_ means the destructor unlinks nothing.
    path_ = directory_ + "/" + crypto::randomHex(12) + ".part";
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        path_.clear();
        return false;
    }
    // If fdopen fails, path_ stays set, so the destructor still removes the file just created.
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        return false;
    }
    std::setvbuf(file_, nullptr, _IOFBF, 64 * 1024);
    return true;
}

bool UploadFile::write(const char* data, size_t length)
{
    if (!file_)
        return false;
    // Hash and size count every byte passed in, before the write's result is known.
    hash_.update(data, length);
    size_ += static_cast<int64_t>(length);
    return std::fwrite(data, 1, length, file_) == length;
}

bool UploadFile::close()
{
    if (!file_)
        return false;
    // The bytes reach the disk before the upload is acknowledged.
    bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok;
}

bool UploadFile::moveTo(const std::string& target)
{
    // close() must come first. While the file is open, with no path, or when the rename fails, the
    // call returns false and moved_ stays unset, so the part is still removed at destruction. A
    // target without a slash lives in the current folder.
    if (file_ || path_.empty() || std::rename(path_.c_str(), target.c_str()) != 0)
        return false;
    moved_ = true;
    // And so does the new name in its folder.
    const size_t slash = target.rfind('/');
    return syncDirectory(slash == std::string::npos ? "." : target.substr(0, slash));
}

// Opening the folder read-only and running fsync on it makes its entries, here the new name,
// durable.
bool UploadFile::syncDirectory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
