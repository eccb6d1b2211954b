// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Scales a picture down to fit a box while its rows stream past, so that a
// large picture never has to be held whole: each small pixel is the average
// of the block of source pixels it covers.
class Shrinker {
public:
    Shrinker(int width, int height, int box);

    int width() const { return width_; }
    int height() const { return height_; }
    // One RGBA row of the source, top to bottom.
    void addRow(const unsigned char* rgba);
    bool complete() const { return row_ == sourceHeight_; }
    // The small picture, RGBA, width() x height().
    std::vector<unsigned char> pixels() const;

private:
    int sourceWidth_, sourceHeight_;
    int width_, height_;
    int row_ = 0;
    std::vector<int> column_;    // small column of each source column
    std::vector<uint64_t> sums_; // per small pixel and channel
    std::vector<uint32_t> counts_;
};
