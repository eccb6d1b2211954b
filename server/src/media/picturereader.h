// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Reads a picture from outside into a small RGBA copy that fits a box,
// with bounded memory and work: the sides and the pixel count are limited,
// JPEG is decoded scaled down, PNG row by row, and a picture that does not
// decode completely is refused (never padded with whatever memory held).
namespace picturereader {

constexpr int kMaxSide = 16384;
// Pictures read row by row (JPEG, non-interlaced PNG).
constexpr long long kMaxStreamedPixels = 64LL * 1000 * 1000;
// Pictures that must be held whole (GIF, BMP, interlaced PNG).
constexpr long long kMaxHeldPixels = 8LL * 1000 * 1000;
// What the JPEG decoder may allocate (progressive pictures keep all their
// coefficients).
constexpr long kJpegMemory = 64L * 1024 * 1024;

struct Small {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

bool sizeAllowed(long long width, long long height, long long maxPixels);

// mime is what detection found: image/png, image/jpeg, image/gif, image/bmp.
bool read(const std::string& path, const std::string& mime, int box, Small& out);

} // namespace picturereader
