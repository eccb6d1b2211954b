// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// Pictures the benchmarks work on.
namespace BenchPictures {
// A desktop with forty windows of text over a gradient.
QImage screenLike(int width, int height);
// Smooth colours with fine noise, as a photograph has.
QImage photoLike(int width, int height);
} // namespace BenchPictures
