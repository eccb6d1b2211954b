// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A deliberately plain implementation of the editor's exponential blur, pixel
// by pixel and channel by channel, walking each run in its own direction. The
// tests and the blur benchmark compare the optimised blur against it.

#include <QImage>
#include <QRect>
#include <QSysInfo>

namespace BlurReference {

inline int strength(int radius)
{
    static const int table[17] = {14, 10, 8, 6, 5, 5, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2};
    if (radius < 1)
        return 16;
    if (radius > 17)
        return 1;
    return table[radius - 1];
}

// Smooths the run of count pixels starting at first, each next pixel delta
// bytes further on.
inline void smoothRun(uchar* first, qsizetype delta, int count, int a, bool alphaOnly)
{
    const int alphaByte = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 3 : 0;
    for (int channel = 0; channel < 4; ++channel) {
        if (alphaOnly && channel != alphaByte)
            continue;
        uchar* p = first;
        int acc = p[channel] * 16;
        for (int i = 1; i < count; ++i) {
            p += delta;
            acc += (p[channel] * 16 - acc) * a / 16;
            p[channel] = uchar(acc >> 4);
        }
    }
}

inline QImage blur(const QImage& image, const QRect& rect, int radius, bool alphaOnly)
{
    QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect r = rect.intersected(img.rect());
    if (img.isNull() || r.isEmpty())
        return img;
    const int a = strength(radius);
    const qsizetype bpl = img.bytesPerLine();
    uchar* bits = img.bits();
    auto at = [&](int x, int y) { return bits + y * bpl + qsizetype(x) * 4; };
    const int w = r.width();
    const int h = r.height();
    for (int x = r.left(); x <= r.right(); ++x)
        smoothRun(at(x, r.top()), bpl, h, a, alphaOnly);
    for (int y = r.top(); y <= r.bottom(); ++y)
        smoothRun(at(r.left(), y), 4, w, a, alphaOnly);
    for (int x = r.left(); x <= r.right(); ++x)
        smoothRun(at(x, r.bottom()), -bpl, h, a, alphaOnly);
    for (int y = r.top(); y <= r.bottom(); ++y)
        smoothRun(at(r.right(), y), -4, w, a, alphaOnly);
    return img;
}

} // namespace BlurReference
