// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

// Reads the pixels of a rectangle of the desktop straight from the window
// system. A null image means "not available here": the caller falls back to
// the toolkit's grab.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    virtual QImage grab(const QRect& desktopRect) = 0;
};
