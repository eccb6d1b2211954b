// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The text reader knows dark text on a light ground. Light text on a dark
// ground (a dark editor theme, a slide, a terminal) is turned over part by
// part, so that a picture holding both kinds reads as a whole.
namespace TextPolarity {

// gray (Format_Grayscale8) with every dark-ground part inverted; the
// picture itself when it has none.
QImage darkOnLight(const QImage& gray);

} // namespace TextPolarity
