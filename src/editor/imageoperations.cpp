// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/imageoperations.h"

#include "editor/blur.h"
#include "editor/editordocument.h"
#include "editor/recordextent.h"

#include <QPainter>

ImageOperations::ImageOperations(EditorDocument& document) : doc(document) {}

bool ImageOperations::crop(const QRect& rect)
{
    if (doc.screenImage.isNull() || rect.width() < 1 || rect.height() < 1)
        return false;
    clipObjects(rect);
    enterImage(doc.screenImage.copy(rect), rect.topLeft());
    return true;
}

void ImageOperations::clipObjects(const QRect& kept)
{
    for (int i = doc.objects.size() - 1; i >= 0; --i) {
        DrawObject& o = doc.objects[i];
        if (o.kind == o.KindImageMarker)
            continue;
        const QRect visible = o.clip.isNull() ? kept : o.clip & kept;
        if (visible.isEmpty() || !recordExtent(o, 0).intersects(visible)) {
            doc.objects.removeAt(i);
            continue;
        }
        if (!visible.contains(recordExtent(o, 0).boundingRect()))
            o.clip = visible;
    }
}

bool ImageOperations::blur(const QRect& rect)
{
    if (doc.screenImage.isNull() || rect.width() < 1 || rect.height() < 1)
        return false;
    const QImage blurred = blurImage(doc.screenImage.toImage(), rect, blurRadius, false);
    enterImage(QPixmap::fromImage(blurred), QPoint());
    return true;
}

bool ImageOperations::replaceImage(const QPixmap& image)
{
    if (image.isNull())
        return false;
    enterImage(image, QPoint());
    return true;
}

bool ImageOperations::appendBelow(const QPixmap& picture)
{
    if (doc.screenImage.isNull() || picture.isNull())
        return false;
    const QPixmap& top = doc.screenImage;
    QPixmap result(qMax(top.width(), picture.width()), top.height() + picture.height());
    result.fill(Qt::white);
    {
        QPainter painter(&result);
        painter.drawPixmap(0, 0, top);
        painter.drawPixmap(0, top.height(), picture);
    }
    enterImage(result, QPoint());
    return true;
}

void ImageOperations::shiftObjects(int dx, int dy)
{
    const int image = doc.currentImageIndex();
    for (DrawObject& o : doc.objects) {
        o.imageIndex = image;
        o.x1 -= dx;
        o.x2 -= dx;
        o.left -= dx;
        o.right -= dx;
        o.y1 -= dy;
        o.y2 -= dy;
        o.top -= dy;
        o.bottom -= dy;
        if (!o.clip.isNull())
            o.clip.translate(-dx, -dy);
    }
}

void ImageOperations::enterImage(const QPixmap& image, QPoint shift)
{
    // The redo states go first so that the new image's position counts only
    // the images that survive them.
    doc.truncateRedo();
    doc.historyIndex = -1;
    doc.screenImage = image;
    doc.imageHistory.append(image);
    DrawObject marker;
    marker.kind = marker.KindImageMarker;
    marker.imageIndex = doc.currentImageIndex();
    doc.objects.append(marker);
    // Every record of the new state names the new image, not only the
    // marker: the history reads the image of a state from its last record,
    // and a stacking-order change may move an older record above the marker.
    shiftObjects(shift.x(), shift.y());
    doc.recordState();
    emit doc.repaintNeeded();
}
