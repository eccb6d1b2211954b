// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

// The rules of the capture commands that need no window: which part of a
// grab a selection keeps, which files are taken.
class CaptureFlow {
public:
    // The part of a grab of desktop to keep for a selection from pixel p1 to
    // pixel p2 (desktop coordinates, any order, both included), in image
    // coordinates. Null when the whole grab stays: a click, or a selection
    // of 10 pixels or less either way.
    static QRect selectedRect(const QPoint& p1, const QPoint& p2, const QRect& desktop);

    // Whether a dropped file is opened: the complete suffix (after the first
    // dot of the name) is exactly gif, png, jpeg or jpg.
    static bool isDroppableImage(const QString& path);
    // An editable project by its suffix (.zorvane, any case).
    static bool isProject(const QString& path);

    // A rectangle stored in the settings as "x,y,width,height"; null when
    // the text is not one.
    static QString rectText(const QRect& rect);
    static QRect rectFromText(const QString& text);

    // A proposed file name's stem with a window title in it: characters no
    // file name should hold become "_", at most 60 characters; "screenshot"
    // alone when the title leaves nothing.
    static QString titledStem(const QString& title);

    // Loads an image file; null when unreadable or 9 pixels or less either way.
    static QPixmap loadImage(const QString& path);
};
