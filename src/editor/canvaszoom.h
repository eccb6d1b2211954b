// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>

class MainEditor;
class QScrollArea;

// Zoom of the editor canvas in its scroll area: Ctrl+wheel and the zoom
// keys scale it around a point of the viewport (the picture pixel under it
// stays under it); fitting shows a picture larger than the viewport whole.
// Drawing is unaffected: the canvas maps the pointer to picture pixels.
class CanvasZoom : public QObject {
    Q_OBJECT
public:
    static constexpr qreal minimum = 0.1;
    static constexpr qreal maximum = 8.0;
    static constexpr qreal step = 1.25;

    CanvasZoom(MainEditor* canvas, QScrollArea* area, QObject* parent = nullptr);

    // One step in (steps > 0) or out around the viewport point at.
    void zoomBy(int steps, const QPoint& at);
    // Around the pointer when it is over the viewport, else the middle.
    void zoomAtPointer(int steps);
    // 100 %, around the pointer when it is over the viewport, else from the
    // top-left corner.
    void actualSize();
    // The whole picture in the viewport when it is larger, else 100 %.
    void fit();
    void setZoom(qreal zoom, const QPoint& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainEditor* canvas;
    QScrollArea* area;
};
