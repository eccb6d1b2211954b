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
    const QPixmap top = doc.screenImage;
    // Opaque, like the white the two are laid on: the same pixels a pixmap
    // filled with white would hold, in the format the screen's pixmaps use,
    // so that the pixmap made of it keeps these pixels instead of a copy.
    QImage result(qMax(top.width(), picture.width()), top.height() + picture.height(),
                  QImage::Format_RGB32);
    if (result.isNull())
        return false;
    result.fill(Qt::white);
    {
        QPainter painter(&result);
        painter.drawPixmap(0, 0, top);
        painter.drawPixmap(0, top.height(), picture);
    }
    // The redo states go first: the image shown is then the newest one.
    doc.truncateRedo();
    // An image with transparency shows differently once laid on white.
    const bool grown = !top.hasAlphaChannel() &&
                       doc.grownFromPrevious.size() == doc.imageHistory.size() &&
                       !doc.imageHistory.isEmpty() &&
                       doc.imageHistory.last().cacheKey() == top.cacheKey();
    enterImage(QPixmap::fromImage(std::move(result)), QPoint(), grown);
    if (grown)
        shareGrownImages();
    return true;
}

namespace {

// The top-left size of whole as a pixmap that reads whole's pixels instead of
// holding a copy; it keeps them alive, and drawing on it copies them first.
QPixmap topLeftOf(const QImage& whole, QSize size)
{
    auto* owner = new QImage(whole);
    const QImage part(owner->constBits(), size.width(), size.height(), owner->bytesPerLine(),
                      owner->format(), [](void* held) { delete static_cast<QImage*>(held); },
                      owner);
    return QPixmap::fromImage(part);
}

} // namespace

void ImageOperations::shareGrownImages()
{
    // Each image of the chain ending in the newest one is its top-left part:
    // they all read the newest one's pixels, and the older pictures they held
    // are freed. 20 appended screens then weigh about one picture, not 20.
    const QImage newest = doc.imageHistory.last().toImage();
    for (int i = doc.imageHistory.size() - 1; i > 0 && doc.grownFromPrevious.at(i); --i) {
        QPixmap& older = doc.imageHistory[i - 1];
        older = topLeftOf(newest, older.size());
    }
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

void ImageOperations::enterImage(const QPixmap& image, QPoint shift, bool grown)
{
    // The redo states go first so that the new image's position counts only
    // the images that survive them.
    doc.truncateRedo();
    doc.historyIndex = -1;
    doc.screenImage = image;
    doc.imageHistory.append(image);
    if (doc.grownFromPrevious.size() == doc.imageHistory.size() - 1)
        doc.grownFromPrevious.append(grown);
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
