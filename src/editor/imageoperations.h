// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>

class EditorDocument;

// Operations that replace the document's base image: crop, blur, a picture
// appended below. Each keeps the previous image in the image history, adds an
// image marker naming the new one and records a state, so undo brings the
// previous image back. They change the document only; the caller shows the
// new screenImage.
class ImageOperations {
public:
    explicit ImageOperations(EditorDocument& document);

    // Radius the blur tool uses.
    static constexpr int blurRadius = 10;

    // Cuts the base image down to rect and moves every record by
    // -rect.topLeft(), so annotations keep their place on the picture. What
    // lay outside rect is cut from the records too: a record partly outside
    // keeps only its part inside (its clip), one wholly outside leaves the
    // new state, so neither comes back when the picture grows again; undo
    // still brings them back. False, and nothing changes, without an image
    // or with an empty rect.
    bool crop(const QRect& rect);
    // Blurs rect of the base image; the records over it stay editable.
    bool blur(const QRect& rect);
    // Makes image the new base image.
    bool replaceImage(const QPixmap& image);
    // Makes the base image and picture below it, both left-aligned on white,
    // the new base image. False, and nothing changes, without both.
    bool appendBelow(const QPixmap& picture);

    // Subtracts (dx, dy) from the points, rectangle and clip of every record
    // and points them at the current base image.
    void shiftObjects(int dx, int dy);

private:
    // Cuts every annotation down to kept (image coordinates).
    void clipObjects(const QRect& kept);
    // Makes image the new base: drops the redo states, stores the image and
    // its marker, points every record at it and records the state.
    // grown: the image is the previous one with a picture appended below.
    void enterImage(const QPixmap& image, QPoint shift, bool grown = false);
    // Makes the images the newest one grew from read its pixels.
    void shareGrownImages();

    EditorDocument& doc;
};
