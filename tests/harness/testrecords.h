// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/drawobject.h"

#include <QColor>

// Editor records as the tools leave them, for tests and benchmarks that
// build a document without drawing it by hand.
namespace TestRecords {

// A record of kind from (x1, y1) to (x2, y2), normalised without bounds.
inline DrawObject record(int kind, int x1, int y1, int x2, int y2, const QColor& color = QColor(),
                         int size = 6)
{
    DrawObject r;
    r.kind = kind;
    r.size = size;
    r.color = color;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.normalize(0, 0);
    return r;
}

inline DrawObject line(int x1, int y1, int x2, int y2, const QColor& color = QColor(), int size = 6)
{
    return record(DrawObject().KindLine, x1, y1, x2, y2, color, size);
}

} // namespace TestRecords
