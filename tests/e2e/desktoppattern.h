// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

// A desktop picture in which every pixel names its own position: red is
// x mod 256, green y mod 256, blue the high bits of both. Any pixel of a
// grab therefore tells where on the desktop it came from, so a cut, a shift
// or a scaled picture is seen at once.
namespace DesktopPattern {

QRgb at(int x, int y);
inline QRgb at(QPoint p)
{
    return at(p.x(), p.y());
}
QImage make(const QSize& size);
// The part of the desktop picture that covers rect.
QImage part(const QRect& rect);
// Makes image the root window's background: what the empty desktop shows
// and what a grab of it returns.
void showOnRoot(const QImage& image);

} // namespace DesktopPattern
