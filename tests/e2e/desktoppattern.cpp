// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoppattern.h"

#include "rootbackground.h"

namespace DesktopPattern {

QRgb at(int x, int y)
{
    // Worked example: at(300, 5) gives red 300 & 255 = 44 and green 5. Blue is (1 << 4) | 0 = 16,
    // since 300 >> 8 is 1 and 5 >> 8 is 0.
    return qRgb(x & 255, y & 255, ((x >> 8) & 15) << 4 | ((y >> 8) & 15));
}

QImage make(const QSize& size)
{
    return part(QRect(QPoint(0, 0), size));
}

QImage part(const QRect& rect)
{
    QImage image(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y) {
        // Format_RGB32 stores one 32-bit QRgb per pixel, so each scan line can be written directly
        // as an array of QRgb.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < rect.width(); ++x)
            line[x] = at(rect.x() + x, rect.y() + y);
    }
    return image;
}

void showOnRoot(const QImage& source)
{
    TestEnv::setRootBackground(source);
}

} // namespace DesktopPattern
