// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegion>

class DrawObject;

// Every pixel the canvas's drawing of a record can touch (antialiased edges,
// pen caps and selection handles of the given radius included), as a few
// rectangles: its kind's extent, cut down to what a crop kept of it.
QRegion recordExtent(const DrawObject& r, int handleRadius);
