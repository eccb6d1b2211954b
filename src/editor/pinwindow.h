// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

class ExportActions;
class QActionGroup;
class QMenu;

// A picture pinned on the desktop: a frameless window above the others,
// with a thin frame around the picture so that it is told apart from the
// desktop it may show. Dragging moves it, the wheel zooms it, Ctrl and the
// wheel change its opacity; Escape or a double click closes it, and its
// context menu copies, saves, sets the opacity or closes it. Deletes itself
// when closed.
class PinWindow : public QWidget {
    Q_OBJECT
public:
    explicit PinWindow(const QPixmap& picture, QWidget* parent = nullptr);

    qreal zoom() const { return scale; }
    // The picture of the editor's Pin button.
    static QIcon icon();
    // Shows it with the picture exactly over area (desktop coordinates) when
    // the picture has the area's size, the place it was grabbed from;
    // otherwise (a null area, a cropped or opened picture) centred on the
    // pointer's screen. One too large for its screen is zoomed out to a
    // share of it (fitShare), centred. In front, with the focus.
    void showOver(const QRect& area);
    // The picture's place in the window, inside the frame.
    QRect pictureRect() const { return rect().adjusted(frame, frame, -frame, -frame); }
    // Built on first use, for its owner's context menu.
    QMenu* menu();

    static constexpr int frame = 2;
    static constexpr qreal zoomStep = 1.25;
    static constexpr qreal opacityStep = 0.1;
    static constexpr qreal minOpacity = 0.2;
    static constexpr qreal fitShare = 0.9;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void applyZoom(qreal newScale);
    void setOpacity(qreal opacity);

    QPixmap picture;
    qreal scale = 1.0;
    QPoint grabOffset;
    bool dragging = false;
    ExportActions* exporter;
    QMenu* contextMenu = nullptr;
    QActionGroup* opacities = nullptr;
};
