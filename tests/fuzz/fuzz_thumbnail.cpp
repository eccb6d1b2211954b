// SPDX-License-Identifier: GPL-3.0-or-later
// An uploaded file through the thumbnail maker as the server runs it:
// detection by the first bytes, then the bounded PNG, JPEG, GIF and BMP
// readers with the server's own size and memory limits. A picture that is
// made must come out as a thumbnail PNG of the fixed size.
#include "media/thumbnail.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string folder;

void removeFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (folder.empty()) {
        char pattern[] = "/tmp/zorvane-fuzz-thumbnail.XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        folder = pattern;
        std::atexit(removeFolder);
        // A video's frame is ffmpeg's work, in a process of its own: not
        // fuzzed here (with no ffmpeg found, videos are refused at once).
        setenv("PATH", "/nonexistent", 1);
    }
    const std::string source = folder + "/upload";
    const std::string target = folder + "/thumb.png";
    {
        std::ofstream out(source, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::remove(target.c_str());
    if (thumbnail::make(source, target)) {
        // The thumbnail is a PNG the server would serve.
        if (thumbnail::detectImage(target) != "image/png")
            std::abort();
    }
    return 0;
}
