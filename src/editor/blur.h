// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

// Exponential blur with integer arithmetic, used by the blur tool.
//
// The image is converted to premultiplied ARGB32; inside rect (clipped to the
// image) four passes run, each smoothing one run of pixels with a per-channel
// accumulator holding the value x 16: columns downwards, rows rightwards,
// columns upwards, rows leftwards. With alphaOnly only the alpha byte of each
// pixel is touched.

// Smoothing strength (out of 16) for a radius: 16 (no smoothing) below 1,
// 1 above 17.
int blurStrength(int radius);

// The blurred copy of image. Uses SSE2 where the compiler targets it.
QImage blurImage(const QImage& image, const QRect& rect, int radius, bool alphaOnly);

// The same result computed without SIMD; what blurImage runs on targets
// without SSE2.
QImage blurImagePortable(const QImage& image, const QRect& rect, int radius, bool alphaOnly);
