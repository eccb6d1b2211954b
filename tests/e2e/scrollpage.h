// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// A tall picture (up to 65,536 rows) in which every row differs from every
// other, and every pixel from the pixels beside it.
inline QImage scrollPage(int width, int rows)
{
    QImage page(width, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((y & 0xff) ^ (x & 0x3f), ((y >> 8) & 0xff) ^ ((x / 64) * 16 & 0xff),
                           (x * 3 + y * 5) & 0xff);
    }
    return page;
}
