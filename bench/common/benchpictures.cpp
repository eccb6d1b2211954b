// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchpictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace BenchPictures {

// Fixed seed 3: every call of one size places and colours the windows the same way.
QImage screenLike(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor(32, 64, 128));
    sky.setColorAt(1, QColor(200, 220, 240));
    p.fillRect(image.rect(), sky);
    QRandomGenerator random(3);
    for (int i = 0; i < 40; ++i) {
        // The corner stays below w-600 and h-400 so each 600x400 window fits wholly inside; the
        // picture must be larger than 600x400.
        const QRect window(random.bounded(w - 600), random.bounded(h - 400), 600, 400);
        p.fillRect(window, QColor::fromRgb(random.generate() | 0xff000000));
        p.setPen(Qt::black);
        // Eighteen rows 20 pixels apart: the last starts at 10+17*20 = 350, within the window's
        // 400.
        for (int line = 0; line < 18; ++line)
            p.drawText(
                window.adjusted(10, 10 + line * 20, -10, 0),
                QStringLiteral("Line %1 of window %2: some text as on a screen").arg(line).arg(i));
    }
    return image;
}

QImage photoLike(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Noise of 0..23 shifts all three channels alike, wrapping with & 255.
            const int n = int(random.bounded(24));
            row[x] =
                qRgb((x * 255 / w + n) & 255, (y * 255 / h + n) & 255, ((x + y) / 16 + n) & 255);
        }
    }
    return image;
}

} // namespace BenchPictures
