// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <cstdint>

class QPixmap;

// One annotation record of the editor document. A plain value: copied whole
// into the object list, history snapshots and the selection snapshot.
// operator== compares every field; a new field belongs there too, or the
// canvas keeps showing a cached picture of the record without it.
class DrawObject {
public:
    // Kind codes; the values are stored in snapshots and must not change.
    int32_t KindNone = 0;
    int32_t KindCrop = 1;
    int32_t KindUnused2 = 2;
    int32_t KindLine = 3;
    int32_t KindSquare = 4;
    int32_t KindImageMarker = 10;
    int32_t KindArrow = 5;
    int32_t KindText = 6;
    int32_t KindUnused20 = 20;
    int32_t KindBlur = 7;
    // Later kinds, with codes of their own.
    int32_t KindPixelate = 11;
    int32_t KindEllipse = 12;
    int32_t KindPen = 13;
    int32_t KindHighlighter = 14;
    int32_t KindStep = 15;

    int32_t kind = 0;
    int32_t size = 6;
    QColor color;
    QString text;
    int32_t imageIndex = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
    bool drawing = false;
    bool selected = false;
    bool filled = false;
    float opacity = 1.0f;
    int32_t cursorPos = -1;
    int32_t step = 5;
    QPixmap* exportTarget = nullptr;
    bool exportPending = false;
    bool antialiased = true;
    bool roundCap = true;
    // The part of the image the record still shows after a crop cut it, in
    // image coordinates; null while nothing was cut away. It moves with the
    // record.
    QRect clip;
    // A freehand stroke (pen, highlighter): its points relative to (x1, y1),
    // so that a move of the points carries the stroke along.
    QPolygon path;
    // Text: 0 plain, 1 outlined, 2 on a filled box.
    int32_t textStyle = 0;

    // Zeroes the defining points and the extent; left/top/right/bottom stay.
    void resetPoints();
    // Computes the bounding rectangle from the points and clamps both to the
    // bounds; a bound <= 0 is not applied.
    void normalize(int w, int h);

    // Where (x, y) touches this record: -1 miss, 0 body, 1..4 a handle
    // (line/arrow: 1 start, 2 end; rectangle: 1 top-left, 2 bottom-right,
    // 3 top-right, 4 bottom-left). Image markers are never hit.
    int hitTest(int x, int y) const;
    // Moves both points by (-dx, -dy) unless a point would leave the w x h
    // image (or a text its right edge); returns whether it moved.
    bool moveBy(int dx, int dy, int w, int h);
    // Drags handle 1..4 (see hitTest) to (x, y).
    void setCorner(int handle, int x, int y);
    // One arrow-key step (step pixels) towards key's direction (Qt::Key_Left,
    // _Right, _Up, _Down), right and down bounded by w and h; returns
    // whether anything moved.
    bool nudge(int key, int w, int h);

    // Field by field: two records that compare equal draw the same.
    bool operator==(const DrawObject& o) const;
    bool operator!=(const DrawObject& o) const { return !(*this == o); }
};
