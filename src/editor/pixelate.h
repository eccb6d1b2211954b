// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

// Redaction by block averages: what is painted over an area holds no pixel
// of the picture under it, only averages of blocks of at least minimumBlock
// x minimumBlock pixels.
class Pixelate {
public:
    static constexpr int minimumBlock = 12;
    static constexpr int maximumBlock = 128;

    // The side of the blocks for a pen size.
    static int blockFor(int penSize);

    // The picture of area (clamped to source) made of block averages of
    // source, in source's pixels, opaque (premultiplied ARGB). Blocks are at least
    // block (and minimumBlock) pixels on each side; along a side shorter
    // than that the average also takes in the pixels next to the area, so
    // that no block ever averages fewer pixels. Null for an empty area.
    static QImage blocks(const QImage& source, const QRect& area, int block);
    // The same, kept for the next paints: a redaction box is drawn on every
    // paint and export while its picture and place stay the same.
    static QImage cachedBlocks(const QImage& source, const QRect& area, int block);
};
