// SPDX-License-Identifier: GPL-3.0-or-later
// A rounded rectangle over the record's extent, outlined or filled.
#include "editor/shapes/annotationshape.h"
#include "editor/drawobject.h"

#include <QPainter>
#include <array>

namespace {

class RectangleShape : public AnnotationShape {
public:
    void paint(QPainter& p, const DrawObject& r) const override
    {
        p.setOpacity(r.opacity);
        p.setBrush(r.filled ? QBrush(r.color) : QBrush(Qt::NoBrush));
        p.setPen(QPen(QBrush(r.color), r.size, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        p.drawRoundedRect(QRectF(r.left, r.top, r.width, r.height), 7.0, 7.0, Qt::AbsoluteSize);
        if (r.selected)
            for (const QPoint& h : handles(r))
                paintHandle(p, h);
    }

    QRegion extent(const DrawObject& r, int radius) const override
    {
        // The outline is drawn from the extent; the handles sit on the points.
        const int pen = penMargin(r);
        const QRect whole = around({{r.left, r.top}, {r.left + r.width, r.top + r.height}}, pen);
        QRegion region = whole;
        const QRect inside = whole.adjusted(2 * pen, 2 * pen, -2 * pen, -2 * pen);
        if (!r.filled && inside.isValid())
            region -= inside;
        const auto h = handles(r);
        return region | handlesAt(r, radius, {h[0], h[1], h[2], h[3]});
    }

    int hitTest(const DrawObject& r, int x, int y) const override
    {
        // 1 top-left, 2 bottom-right, 3 top-right, 4 bottom-left, 0 inside.
        const QPoint corners[] = {
            {r.left, r.top}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.bottom}};
        for (int i = 0; i < 4; ++i)
            if (nearHandle(x, y, corners[i]))
                return i + 1;
        return QRect(r.left, r.top, r.width, r.height).contains(x, y) ? 0 : -1;
    }

private:
    // Where the handles are drawn: the corners, from the extent.
    static std::array<QPoint, 4> handles(const DrawObject& r)
    {
        return {QPoint(r.left, r.top), QPoint(r.right, r.bottom), QPoint(r.left + r.width, r.top),
                QPoint(r.right - r.width, r.bottom)};
    }
};

} // namespace

const AnnotationShape& rectangleShape()
{
    static const RectangleShape shape;
    return shape;
}
