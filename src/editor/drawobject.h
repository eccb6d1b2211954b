// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

class QPixmap;

// One annotation record of the editor document. A plain value: copied whole
// into the object list, history snapshots and the selection snapshot.
class DrawObject
{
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

    // Zeroes the defining points and the extent; left/top/right/bottom stay.
    void resetPoints();
    // Computes the bounding rectangle from the points and clamps both to the
    // bounds; a bound <= 0 is not applied.
    void normalize(int w, int h);
};
