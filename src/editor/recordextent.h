// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegion>

class DrawObject;

// Every pixel the canvas's drawing of a record can touch (antialiased edges,
// pen caps and selection handles of the given radius included), as a few
// rectangles: a slanted line is covered by boxes along it, a rectangle's
// outline by its four sides, so that a change redraws little around them.
QRegion recordExtent(const DrawObject& r, int handleRadius);
