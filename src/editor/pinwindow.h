// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

// A picture pinned on the desktop: a frameless window above the others.
// Dragging moves it, the wheel zooms it, Ctrl and the wheel change its
// opacity; Escape or a double click closes it. Deletes itself when closed.
class PinWindow : public QWidget {
    Q_OBJECT
public:
    explicit PinWindow(const QPixmap& picture, QWidget* parent = nullptr);

    qreal zoom() const { return scale; }
    // The picture of the editor's Pin button.
    static QIcon icon();
    // Shows it with its top-left at the pointer, kept on the pointer's screen.
    void showAtPointer();

    static constexpr qreal zoomStep = 1.25;
    static constexpr qreal opacityStep = 0.1;
    static constexpr qreal minOpacity = 0.2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyZoom(qreal newScale);

    QPixmap picture;
    qreal scale = 1.0;
    QPoint grabOffset;
    bool dragging = false;
};
