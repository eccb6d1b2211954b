// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

// Puts pixels straight into a native window, one band at a time, so that a
// window as large as the desktop needs no toolkit buffer of its full size.
// Usage per band: band(), paint into the image, put(); flush() at the end.
class WindowBlitter {
public:
    // The tallest band that band() hands out.
    static constexpr int bandRows = 64;

    virtual ~WindowBlitter() = default;

    // An RGB32 image of the given size (at most the window's width by
    // bandRows) to paint the next band into. Its pixels are valid until the
    // following put().
    virtual QImage band(const QSize& size) = 0;
    // Sends the image last handed out by band() to the window, its top-left
    // pixel at the window point at: all of it, or only the given parts
    // (rectangles of the image).
    virtual void put(const QImage& band, const QPoint& at, const QVector<QRect>& parts) = 0;
    void put(const QImage& band, const QPoint& at) { put(band, at, {band.rect()}); }
    // Makes sure the bands put so far reach the window system.
    virtual void flush() = 0;
};
