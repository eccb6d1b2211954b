// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>

// The mouse cursor as it looks now and where it is.
class CursorSource {
public:
    struct Snapshot {
        // Colour image with alpha; null when the system has none to give.
        QImage image;
        // The pixel of image that marks the pointer position.
        QPoint hotspot;
        // Pointer position in desktop coordinates.
        QPoint position;
    };

    virtual ~CursorSource() = default;
    virtual Snapshot current() = 0;
};
