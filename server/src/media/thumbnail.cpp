// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/thumbnail.h"

#include "media/picturereader.h"
#include "media/videoframe.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <unistd.h>
#include <vector>

namespace thumbnail {

namespace {

// Sink for stb_image_write that appends each encoded chunk to the std::string passed as context.
void appendToString(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}

// Returns an empty string when encoding fails, and every caller treats empty as failure.
std::string encodePng(const std::vector<unsigned char>& rgba, int w, int h)
{
    std::string png;
    if (!stbi_write_png_to_func(appendToString, &png, w, h, 4, rgba.data(), w * 4))
        png.clear();
    return png;
}

} // namespace

// Reads at most 8 bytes and matches the PNG, JPEG, GIF87a/GIF89a and BMP signatures. A missing or
// too short file gives empty.
std::string detectImage(const std::string& path)
{
    unsigned char head[8] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::string();
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0)
        return "image/png";
    if (n >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff)
        return "image/jpeg";
    if (n >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0))
        return "image/gif";
    if (n >= 2 && head[0] == 'B' && head[1] == 'M')
        return "image/bmp";
    return std::string();
}

// A video counts only while an ffmpeg program was found.
bool canMake(const std::string& path)
{
    return !detectImage(path).empty() ||
           (!videoframe::detect(path).empty() && videoframe::available());
}

bool make(const std::string& source, const std::string& target)
{
    // Two requests may make the same thumbnail: each writes its own files.
    const std::string unique = target + "." + std::to_string(::getpid()) + "." +
                               std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
    std::string picture = source;
    std::string mime = detectImage(source);
    std::string frame;
    if (mime.empty()) {
        // A video's frame comes as a small PNG, read like any other.
        const std::string video = videoframe::detect(source);
        if (video.empty())
            return false;
        // The frame file shares the per-process, per-thread prefix, so concurrent calls never read
        // each other's frames.
        frame = unique + ".frame.png";
        // The frame already arrives scaled to fit kSize, so the reader keeps it at that size.
        const bool taken = videoframe::extract(source, video, frame, kSize);
        if (!taken) {
            // A partly written frame is removed on failure.
            std::remove(frame.c_str());
            return false;
        }
        picture = frame;
        mime = "image/png";
    }
    picturereader::Small small;
    const bool read = picturereader::read(picture, mime, kSize, small);
    // The frame is removed whether or not reading succeeded.
    if (!frame.empty())
        std::remove(frame.c_str());
    if (!read)
        return false;
    const int tw = small.width, th = small.height;
    const std::vector<unsigned char>& scaled = small.rgba;
    std::vector<unsigned char> canvas(size_t(kSize) * kSize * 4, 0);
    // Centres the picture: 200 x 150 gives ox 0 and oy 25, leaving transparent bands of 25 rows
    // above and below.
    const int ox = (kSize - tw) / 2, oy = (kSize - th) / 2;
    for (int y = 0; y < th; ++y)
        std::memcpy(&canvas[(size_t(oy + y) * kSize + ox) * 4], &scaled[size_t(y) * tw * 4],
                    size_t(tw) * 4);
    const std::string png = encodePng(canvas, kSize, kSize);
    if (png.empty())
        return false;
    // The PNG is written beside the target and renamed over it, so anyone opening target finds
    // either the previous file or the complete new one.
    const std::string temporary = unique + ".part";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out)
        return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    // fclose flushes buffered data and can fail, so its result counts too.
    ok = (std::fclose(out) == 0) && ok;
    if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// The PNG is built on the first call and the same string is returned afterwards. C++ initialises
// the static once even when first calls run concurrently.
const std::string& placeholderPng()
{
    // A plain sheet of paper with a folded corner and a few text lines.
    static const std::string png = [] {
        std::vector<unsigned char> px(size_t(kSize) * kSize * 4, 0);
        auto set = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
            unsigned char* p = &px[(size_t(y) * kSize + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        };
        // The sheet spans x 50..150 and y 30..170 in the 200-pixel square; the fold is a 30-pixel
        // corner at the top right.
        const int left = 50, right = 150, top = 30, bottom = 170, fold = 30;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const bool inFold = x > right - fold && y < top + fold;
                const bool foldEdge = x - (right - fold) == y - top;
                // Pixels above the fold's diagonal are left transparent, which cuts the corner
                // off.
                if (inFold && x - (right - fold) > y - top)
                    continue;
                // The outline is made of the four sides, the diagonal, and the fold's inner edges
                // at x = 120 and y = 60.
                const bool border = x == left || x == right || y == top || y == bottom ||
                                    (inFold && foldEdge) ||
                                    (x == right - fold && y <= top + fold) ||
                                    (y == top + fold && x >= right - fold);
                if (border)
                    set(x, y, 120, 120, 130);
                else if (inFold)
                    set(x, y, 225, 225, 232);
                else
                    set(x, y, 250, 250, 252);
            }
        }
        for (int line = 0; line < 5; ++line) {
            // Text lines sit at y = 80, 96, 112, 128 and 144, each two pixels tall. The last line
            // ends at x = 105 instead of 135.
            const int y = top + fold + 20 + line * 16;
            const int end = line == 4 ? left + 55 : right - 15;
            for (int x = left + 15; x <= end; ++x) {
                set(x, y, 175, 180, 195);
                set(x, y + 1, 175, 180, 195);
            }
        }
        return encodePng(px, kSize, kSize);
    }();
    return png;
}

} // namespace thumbnail
