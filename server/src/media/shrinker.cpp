// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/shrinker.h"

#include <algorithm>
#include <cmath>

// scale never exceeds 1, so small pictures keep their size. For 500 x 375 and a box of 200, scale
// = min(1, 0.4, 0.533) = 0.4, giving 200 x 150; neither side rounds below 1.
Shrinker::Shrinker(int width, int height, int box) : sourceWidth_(width), sourceHeight_(height)
{
    const double scale = std::min({1.0, double(box) / width, double(box) / height});
    width_ = std::max(1, int(std::lround(width * scale)));
    height_ = std::max(1, int(std::lround(height * scale)));
    column_.resize(size_t(width));
    // In that example x * 200 / 500 sends columns 0-2 to 0, 3-4 to 1 and 5 to 2.
    for (int x = 0; x < width; ++x)
        column_[size_t(x)] = int(int64_t(x) * width_ / width);
    sums_.assign(size_t(width_) * height_ * 4, 0);
    counts_.assign(size_t(width_) * height_, 0);
}

void Shrinker::addRow(const unsigned char* rgba)
{
    // Rows beyond the source height are ignored, so complete() compares an exact count.
    if (row_ >= sourceHeight_)
        return;
    // Rows use the same proportional mapping as columns.
    const int y = int(int64_t(row_) * height_ / sourceHeight_);
    uint64_t* sums = &sums_[size_t(y) * width_ * 4];
    uint32_t* counts = &counts_[size_t(y) * width_];
    for (int x = 0; x < sourceWidth_; ++x) {
        const int tx = column_[size_t(x)];
        const unsigned char* p = rgba + size_t(x) * 4;
        // Colours count by their opacity, so transparent pixels add no colour.
        const uint64_t a = p[3];
        uint64_t* s = sums + size_t(tx) * 4;
        s[0] += p[0] * a;
        s[1] += p[1] * a;
        s[2] += p[2] * a;
        s[3] += a;
        ++counts[tx];
    }
    ++row_;
}

std::vector<unsigned char> Shrinker::pixels() const
{
    std::vector<unsigned char> out(size_t(width_) * height_ * 4, 0);
    for (size_t i = 0; i < counts_.size(); ++i) {
        const uint64_t* s = &sums_[i * 4];
        unsigned char* p = &out[i * 4];
        // A cell with no opacity stays transparent black.
        if (counts_[i] == 0 || s[3] == 0)
            continue;
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<unsigned char>((s[c] + s[3] / 2) / s[3]);
        p[3] = static_cast<unsigned char>((s[3] + counts_[i] / 2) / counts_[i]);
    }
    return out;
}
