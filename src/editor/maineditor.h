// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/drawobject.h"
#include "editor/recordlayer.h"

#include <QLabel>

class EditorDocument;
class QPainter;

// The editor canvas: shows the base image as its pixmap and paints the
// document's records and the object in progress over it on every paint.
// Canvas coordinates are image pixels (the label is never larger than the
// image). While the tool state has exportPending set, every paint also draws
// the records into the tool state's exportTarget.
//
// While the canvas is shown, the records are drawn once into two cached
// layers, the records below and the records above one record that is drawn
// straight on every pass: the selected one (moved, resized, restacked), or
// the one last selected. A pass composites the layers, draws that record
// and the object in progress; only records that changed are stroked again.
class MainEditor : public QLabel {
    Q_OBJECT
public:
    explicit MainEditor(QWidget* parent = nullptr);
    ~MainEditor() override;

    void setDocument(EditorDocument* document) { doc = document; }
    EditorDocument* document() const { return doc; }

    // Draws the records (and an object in progress) over target with the same
    // code as a paint; needs no visible widget.
    void exportTo(QPixmap* target);

    // Shown at zoom times the picture's size (1 = 100 %); records stay in
    // picture pixels.
    qreal zoom() const { return scale; }
    void setZoom(qreal zoom);
    // Sizes the canvas to the picture at the zoom.
    void fitToPicture();
    // The picture's size in its own pixels (the canvas's at 100 %).
    QSize pictureSize() const;

    // Off: every pass strokes every record (on by default).
    void setRecordCaching(bool on);
    bool recordCaching() const { return caching; }

signals:
    // The zoom changed, whoever changed it.
    void zoomChanged(qreal zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // One full drawing pass on the device painter is open on.
    void drawPass(QPainter& on);
    void drawAll();
    // Records 0 .. drawnCount() - 1 are shown (fewer while an older state is).
    int drawnCount() const;
    void drawRecord(const DrawObject& r);
    // The record's drawing without its clip.
    void drawShape(const DrawObject& r);
    void drawToolState();
    // The base image as an image, for the kinds drawn from its pixels.
    const QImage& basePicture();
    bool layersAllowed() const;
    bool layersServe(const QPaintDevice* device) const;
    void drawLayered();
    void chooseSplit(int count);
    // A record of [begin, end) multiplies with the picture under it.
    bool multiplyingIn(int begin, int end) const;
    void releaseLayers();
    void drawSelectionFrame(const DrawObject& r);

    EditorDocument* doc = nullptr;
    // The painter of the running pass; null between passes.
    QPainter* painter = nullptr;

    qreal scale = 1.0;
    QImage base;
    qint64 baseKey = -1;

    bool caching = true;
    RecordLayer below;
    RecordLayer above;
    // The record drawn between the layers; the record count when none is.
    int split = -1;
};
