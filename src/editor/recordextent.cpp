// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordextent.h"

#include "drawobject.h"
#include "textmetrics.h"

#include <QLineF>
#include <QtMath>
#include <algorithm>
#include <initializer_list>

namespace {

// The box holding every point, grown by margin on each side.
QRect around(std::initializer_list<QPoint> points, int margin)
{
    QRect box;
    for (const QPoint& p : points)
        box |= QRect(p, QSize(1, 1));
    return box.adjusted(-margin, -margin, margin, margin);
}

// A stroke from a to b covered by boxes of about one step along it.
QRegion alongLine(const QPointF& a, const QPointF& b, int margin)
{
    constexpr qreal step = 32;
    const int pieces = std::max(1, qCeil(QLineF(a, b).length() / step));
    QRegion region;
    QPoint from = a.toPoint();
    for (int i = 1; i <= pieces; ++i) {
        const QPoint to = i == pieces ? b.toPoint() : (a + (b - a) * (qreal(i) / pieces)).toPoint();
        region |= around({from, to}, margin);
        from = to;
    }
    return region;
}

QRegion unclippedExtent(const DrawObject& r, int handleRadius)
{
    // Half a pen past the outline, its square caps reaching a diagonal
    // further, and a pixel of antialiasing on each side (and a pixel of
    // rounding where a piece starts or ends between pixels).
    const int pen = qCeil(std::max(1, r.size) * 0.71) + 3;
    const int handle = handleRadius + 2;
    const auto handles = [&](std::initializer_list<QPoint> points) {
        QRegion region;
        if (r.selected)
            for (const QPoint& p : points)
                region |= around({p}, handle);
        return region;
    };
    if (r.kind == r.KindLine)
        return alongLine(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2), pen) |
               handles({{r.x1, r.y1}, {r.x2, r.y2}});
    if (r.kind == r.KindArrow) {
        // The head strokes stay within their length of the head.
        constexpr int head = 20;
        return alongLine(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2), pen) |
               around({{r.x2 - head, r.y2 - head}, {r.x2 + head, r.y2 + head}}, pen) |
               handles({{r.x1, r.y1}, {r.x2, r.y2}});
    }
    if (r.kind == r.KindSquare) {
        // The outline is drawn from the extent; the handles sit on the points.
        const QRect whole = around({{r.left, r.top}, {r.left + r.width, r.top + r.height}}, pen);
        QRegion region = whole;
        const QRect inside = whole.adjusted(2 * pen, 2 * pen, -2 * pen, -2 * pen);
        if (!r.filled && inside.isValid())
            region -= inside;
        return region | handles({{r.left, r.top},
                                 {r.right, r.bottom},
                                 {r.left + r.width, r.top},
                                 {r.right - r.width, r.bottom}});
    }
    if (r.kind == r.KindText) {
        const QFontMetrics& fm = TextMetrics::metrics(r.size);
        const int h = fm.height();
        const int w =
            std::max(fm.horizontalAdvance(r.text) + 5, TextMetrics::widestLine(r.text, r.size));
        // Glyphs may reach past their advance and line; half a line is plenty.
        return QRect(r.x1, r.y1, w, TextMetrics::lineCount(r.text) * h)
            .adjusted(-h / 2 - 2, -h / 2 - 2, h / 2 + 2, h / 2 + 2);
    }
    return {};
}

} // namespace

QRegion recordExtent(const DrawObject& r, int handleRadius)
{
    const QRegion whole = unclippedExtent(r, handleRadius);
    return r.clip.isNull() ? whole : whole & r.clip;
}
