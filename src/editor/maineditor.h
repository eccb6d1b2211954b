// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawobject.h"

#include <QLabel>

class EditorDocument;
class QPainter;

// The editor canvas: shows the base image as its pixmap and paints the
// document's records and the object in progress over it on every paint.
// Canvas coordinates are image pixels (the label is never larger than the
// image). While the tool state has exportPending set, every paint also draws
// the records into the tool state's exportTarget.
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

    // Radius of the selection handles.
    int handleRadius = 7;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One full drawing pass on the device painter is open on.
    void drawPass(QPainter& on);
    void drawAll();
    void drawLine(DrawObject r);
    void drawSquare(DrawObject r);
    void drawArrow(DrawObject r);
    void drawSelectionFrame(DrawObject r);
    void drawTextObject(DrawObject r);
    void drawHandle(int x, int y);

    EditorDocument* doc = nullptr;
    // The painter of the running pass; null between passes.
    QPainter* painter = nullptr;
};
