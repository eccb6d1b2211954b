// SPDX-License-Identifier: GPL-3.0-or-later
// A redaction box: block averages of the picture under it, or one solid
// colour. Drawn with the source composition, unblended and without
// antialiasing, so that nothing of the picture under it shows through.
#include "editor/drawobject.h"
#include "editor/pixelate.h"
#include "editor/shapes/annotationshape.h"

#include <QPainter>

namespace {

class PixelateShape : public BoxShape {
public:
    void paint(QPainter& p, const DrawObject& r) const override { paintOver(p, r, QImage()); }

    void paintOver(QPainter& p, const DrawObject& r, const QImage& picture) const override
    {
        const QRect box(r.left, r.top, r.width, r.height);
        if (box.isEmpty())
            return;
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setOpacity(1.0);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const QImage blocks =
            r.filled || picture.isNull()
                ? QImage()
                : Pixelate::cachedBlocks(picture, box, Pixelate::blockFor(r.size));
        if (blocks.isNull()) {
            QColor solid = r.color.isValid() ? r.color : QColor(Qt::black);
            solid.setAlpha(255);
            p.fillRect(box, solid);
        } else {
            p.drawImage((box & picture.rect()).topLeft(), blocks);
        }
        p.restore();
        if (r.selected) {
            p.setPen(dashedPen(Qt::white));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box.adjusted(0, 0, -1, -1));
            for (const QPoint& h : boxCorners(r))
                paintHandle(p, h);
        }
    }

    QRegion extent(const DrawObject& r, int radius) const override
    {
        return boxExtent(r, 2, true, radius);
    }
};

} // namespace

const AnnotationShape& pixelateShape()
{
    static const PixelateShape shape;
    return shape;
}
