// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainterPath>
#include <QPolygon>

class DrawObject;

// Freehand strokes (pen and highlighter): smoothing the pointer's track, the
// curve drawn through it and where the pointer touches it.
namespace Stroke {

// The track without points closer than two pixels to the one before and
// with each inner point averaged with its neighbours, ends kept.
QPolygon smooth(const QPolygon& track);
// A curve through the midpoints of the record's points (relative to
// (x1, y1)), from the first point to the last.
QPainterPath curve(const DrawObject& r);
// The pointer at (x, y) lies within reach of a segment of r's points.
bool touches(const DrawObject& r, int x, int y, qreal reach);
// Turns the tool's track (relative to (x1, y1)) into a finished stroke:
// smoothed, its points relative to the top-left of their bounds and
// (x1, y1)-(x2, y2) those bounds. False when the track is 10 pixels long or
// shorter.
bool finish(DrawObject& r);

} // namespace Stroke
