// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/maineditor.h"

#include "editor/editordocument.h"
#include "editor/recordextent.h"
#include "shapes/annotationshape.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace {

// Two layers of a 4K picture take 66 MB; anything larger is drawn straight.
constexpr qint64 layerPixelBudget = 3840 * 2160;

} // namespace

MainEditor::MainEditor(QWidget* parent) : QLabel(parent)
{
    const auto extent = [](const DrawObject& r) {
        return recordExtent(r, AnnotationShape::handleRadius);
    };
    below.setExtent(extent);
    above.setExtent(extent);
}

MainEditor::~MainEditor() = default;

void MainEditor::setRecordCaching(bool on)
{
    caching = on;
    if (!on)
        releaseLayers();
}

void MainEditor::setZoom(qreal zoom)
{
    if (zoom == scale)
        return;
    scale = zoom;
    fitToPicture();
    update();
    emit zoomChanged(scale);
}

void MainEditor::fitToPicture()
{
    const QSize picture = doc ? doc->screenImage.size() : QSize();
    const QSize shown = scale == 1.0 ? picture : picture * scale;
    // At 100 % the label asks for the picture's size itself.
    setMinimumSize(scale == 1.0 ? QSize(0, 0) : shown);
    setMaximumSize(shown);
    resize(shown);
}

QSize MainEditor::pictureSize() const
{
    return scale == 1.0 ? size() : doc->screenImage.size();
}

void MainEditor::paintEvent(QPaintEvent* event)
{
    if (scale == 1.0 || !doc)
        QLabel::paintEvent(event);
    if (!doc)
        return;
    {
        QPainter on(this);
        if (scale != 1.0) {
            on.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1.0);
            on.scale(scale, scale);
            on.drawPixmap(0, 0, doc->screenImage);
        }
        drawPass(on);
    }
    DrawObject& tool = *doc->toolState;
    if (tool.exportPending && tool.exportTarget && !tool.exportTarget->isNull()) {
        QPainter on(tool.exportTarget);
        drawPass(on);
    }
}

void MainEditor::hideEvent(QHideEvent* event)
{
    // Nobody looks: the memory goes back until the canvas shows again.
    releaseLayers();
    QLabel::hideEvent(event);
}

void MainEditor::exportTo(QPixmap* target)
{
    if (!doc || !target || target->isNull())
        return;
    QPainter on(target);
    drawPass(on);
}

void MainEditor::drawPass(QPainter& on)
{
    on.setRenderHint(QPainter::Antialiasing);
    on.setRenderHint(QPainter::TextAntialiasing);
    painter = &on;
    const bool layered = layersAllowed();
    if (!layered)
        releaseLayers();
    if (layered && layersServe(on.device())) {
        drawLayered();
        drawToolState();
    } else {
        drawAll();
    }
    painter = nullptr;
}

void MainEditor::drawAll()
{
    const int count = drawnCount();
    for (int i = 0; i < count; ++i)
        drawRecord(doc->objects.at(i));
    drawToolState();
}

int MainEditor::drawnCount() const
{
    const int count = doc->objects.size();
    // An older state is shown: only its first historyIndex + 1 records.
    if (doc->historyIndex >= 0)
        return std::min(count, doc->historyIndex + 1);
    return count;
}

void MainEditor::drawRecord(const DrawObject& r)
{
    if (!r.clip.isNull()) {
        // Only the part a crop kept; the pass's own clip comes back after.
        const bool wasClipping = painter->hasClipping();
        const QRegion passClip = wasClipping ? painter->clipRegion() : QRegion();
        painter->setClipRect(r.clip, wasClipping ? Qt::IntersectClip : Qt::ReplaceClip);
        drawShape(r);
        if (wasClipping)
            painter->setClipRegion(passClip);
        else
            painter->setClipping(false);
        return;
    }
    drawShape(r);
}

void MainEditor::drawShape(const DrawObject& r)
{
    if (const AnnotationShape* shape = AnnotationShape::of(r.kind))
        shape->paintOver(*painter, r, basePicture());
}

const QImage& MainEditor::basePicture()
{
    // Converted once per base image, not once per record and paint.
    if (baseKey != doc->screenImage.cacheKey()) {
        baseKey = doc->screenImage.cacheKey();
        base = doc->screenImage.toImage();
    }
    return base;
}

void MainEditor::drawToolState()
{
    DrawObject& tool = *doc->toolState;
    if (tool.kind == tool.KindNone || tool.kind == tool.KindImageMarker || !tool.drawing)
        return;
    const QSize picture = pictureSize();
    tool.normalize(picture.width(), picture.height());
    const bool hasArea = tool.width >= 1 && tool.height >= 1;
    if (tool.kind == tool.KindCrop || tool.kind == tool.KindBlur) {
        if (hasArea)
            drawSelectionFrame(tool);
    } else if (const AnnotationShape* shape = AnnotationShape::of(tool.kind);
               shape && shape->boxed(tool)) {
        if (hasArea)
            drawRecord(tool);
    } else if (tool.kind == tool.KindStep) {
        return;
    } else if (tool.kind == tool.KindText) {
        if (tool.x1 >= 1 && tool.y1 >= 1)
            drawRecord(tool);
    } else {
        drawRecord(tool);
    }
}

// --- Cached layers ---------------------------------------------------------

bool MainEditor::layersAllowed() const
{
    // A hidden canvas (an export from the tray) keeps no layers.
    if (!caching || !isVisible() || doc->isEmpty())
        return false;
    // Records that multiply with the picture are drawn on a layer over a
    // copy of it, which exists in the picture's own pixels only.
    if (devicePixelRatioF() != 1.0 && multiplyingIn(0, drawnCount()))
        return false;
    const qreal ratio = devicePixelRatioF();
    const QSize image = doc->screenImage.size();
    return qint64(image.width()) * image.height() * ratio * ratio <= layerPixelBudget;
}

bool MainEditor::layersServe(const QPaintDevice* device) const
{
    // The layers have the screen's pixel density and cover the image; a
    // picture of another density or a device reaching past the image is
    // drawn straight. Widgets report their size in device-independent
    // pixels, pictures in device pixels.
    const qreal ratio = device->devicePixelRatioF();
    if (ratio != devicePixelRatioF())
        return false;
    QSize extent(device->width(), device->height());
    if (device == this)
        extent = QSize(qCeil(extent.width() / scale), qCeil(extent.height() / scale));
    else if (device->devType() != QInternal::Widget)
        extent = QSize(qCeil(extent.width() / ratio), qCeil(extent.height() / ratio));
    const QSize image = doc->screenImage.size();
    return extent.width() <= image.width() && extent.height() <= image.height();
}

void MainEditor::drawLayered()
{
    QPainter& on = *painter;
    const QList<DrawObject>& records = doc->objects;
    const int count = drawnCount();
    below.setFormat(doc->screenImage.size(), devicePixelRatioF());
    above.setFormat(doc->screenImage.size(), devicePixelRatioF());
    chooseSplit(count);
    // Over the transparent layer above, a record that multiplies would not
    // meet the picture: the records stay in the layer below, over the
    // picture.
    if (split < count && multiplyingIn(split + 1, count)) {
        above.release();
        split = count;
    }
    below.setBackdrop(multiplyingIn(0, std::min(split, count)) ? basePicture() : QImage());

    const auto draw = [this](QPainter& p, const DrawObject& r) {
        QPainter* pass = painter;
        painter = &p;
        drawRecord(r);
        painter = pass;
    };
    below.update(records, 0, split, RecordLayer::State(), draw);
    below.drawOn(on);
    RecordLayer::State state = below.end();
    state.applyTo(on);
    if (split < count) {
        drawRecord(records.at(split));
        state = RecordLayer::State::of(on);
    }
    above.update(records, split + 1, count, state, draw);
    above.drawOn(on);
    above.end().applyTo(on);
}

void MainEditor::chooseSplit(int count)
{
    const QList<DrawObject>& records = doc->objects;
    for (int i = 0; i < count; ++i) {
        if (records.at(i).selected) {
            split = i;
            return;
        }
    }
    // Nothing selected. With nothing above, the layer below takes what was
    // added on top; otherwise the last split stays while the records under
    // it are unchanged (deselecting a moved record costs nothing).
    const RecordLayer::State start;
    if (above.isEmpty() && below.heldPrefix(records, 0, count, start) >= 0)
        split = count;
    else if (split < 0 || split >= count || below.heldPrefix(records, 0, split, start) != split)
        split = count;
}

bool MainEditor::multiplyingIn(int begin, int end) const
{
    for (int i = begin; i < end; ++i) {
        const DrawObject& r = doc->objects.at(i);
        const AnnotationShape* shape = AnnotationShape::of(r.kind);
        if (shape && shape->multiplies(r))
            return true;
    }
    return false;
}

void MainEditor::releaseLayers()
{
    below.release();
    above.release();
    split = -1;
}

void MainEditor::drawSelectionFrame(const DrawObject& r)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, false);
    painter->setPen(AnnotationShape::dashedPen(Qt::white));
    painter->setBrush(Qt::NoBrush);
    // White dashes AND NOT the destination: they invert what is under them.
    painter->setCompositionMode(QPainter::RasterOp_SourceAndNotDestination);
    painter->drawRect(QRect(r.left, r.top, r.width, r.height));
}
