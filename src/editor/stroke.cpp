// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/stroke.h"

#include "editor/drawobject.h"

#include <QLineF>
#include <QtMath>

namespace {

// Projects p onto the line through a and b and clamps t to [0, 1], so the nearest point stays on
// the segment. A zero-length segment gives t = 0, which is the distance to a.
qreal distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const qreal length2 = d.x() * d.x() + d.y() * d.y();
    qreal t = length2 > 0 ? QPointF::dotProduct(p - a, d) / length2 : 0;
    t = qBound(0.0, t, 1.0);
    return QLineF(p, a + d * t).length();
}

} // namespace

namespace Stroke {

QPolygon smooth(const QPolygon& track)
{
    QPolygon kept;
    for (const QPoint& p : track)
        if (kept.isEmpty() || QLineF(kept.last(), p).length() >= 2.0)
            kept << p;
    // With fewer than three kept points there is no inner point to average.
    if (kept.size() < 3)
        return kept;
    QPolygon out(kept.size());
    out[0] = kept.first();
    out[kept.size() - 1] = kept.last();
    // Each inner point is averaged from the unsmoothed kept points: (0,0), (4,0), (4,4) gives (0 +
    // 8 + 4) / 4 = 3 and (0 + 0 + 4) / 4 = 1, so the middle point becomes (3,1).
    for (int i = 1; i + 1 < kept.size(); ++i)
        out[i] = (kept[i - 1] + kept[i] * 2 + kept[i + 1]) / 4;
    return out;
}

QPainterPath curve(const DrawObject& r)
{
    QPainterPath path;
    const QPolygon& pts = r.path;
    if (pts.isEmpty())
        return path;
    const QPointF origin(r.x1, r.y1);
    path.moveTo(origin + pts.first());
    // A single point becomes a zero-length line, so the pen's cap still marks a dot.
    if (pts.size() == 1) {
        path.lineTo(origin + pts.first());
        return path;
    }
    // Each inner point serves as a control point, and each quad ends midway to the following
    // point. A final straight piece reaches the last point.
    for (int i = 1; i + 1 < pts.size(); ++i) {
        const QPointF mid = origin + (QPointF(pts[i]) + QPointF(pts[i + 1])) / 2;
        path.quadTo(origin + pts[i], mid);
    }
    path.lineTo(origin + pts.last());
    return path;
}

bool touches(const DrawObject& r, int x, int y, qreal reach)
{
    // The pointer is shifted into the frame of r.path, which is relative to (x1, y1).
    const QPointF p(x - r.x1, y - r.y1);
    const QPolygon& pts = r.path;
    for (int i = 0; i < pts.size(); ++i) {
        const QPointF b = pts[i];
        // The first point pairs with itself, so a one-point path is still hit within reach of that
        // point.
        const QPointF a = i > 0 ? QPointF(pts[i - 1]) : b;
        if (distanceToSegment(p, a, b) <= reach)
            return true;
    }
    return false;
}

bool finish(DrawObject& r)
{
    qreal length = 0;
    for (int i = 1; i < r.path.size(); ++i)
        length += QLineF(r.path[i - 1], r.path[i]).length();
    // Tracks this short are rejected before r is changed at all.
    if (length <= 10.0)
        return false;
    QPolygon absolute = smooth(r.path.translated(r.x1, r.y1));
    const QRect bounds = absolute.boundingRect();
    r.x1 = bounds.left();
    r.y1 = bounds.top();
    // x2 and y2 are the last pixel column and row inside the bounds.
    r.x2 = bounds.left() + bounds.width() - 1;
    r.y2 = bounds.top() + bounds.height() - 1;
    r.path = absolute.translated(-bounds.topLeft());
    r.normalize(0, 0);
    return true;
}

} // namespace Stroke
