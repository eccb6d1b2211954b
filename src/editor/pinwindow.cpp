// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/pinwindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr qreal minZoom = 0.1;
constexpr qreal maxZoom = 8.0;
} // namespace

PinWindow::PinWindow(const QPixmap& picture, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture(picture)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Zorvane Pin"));
    setCursor(Qt::SizeAllCursor);
    resize(picture.size());
}

QIcon PinWindow::icon()
{
    // A drawing pin, white on the editor toolbar's grey.
    QPixmap pixmap(50, 50);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(25, 30), QPointF(25, 46));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(15, 4, 20, 8), 3, 3);
    painter.drawPolygon(
        QPolygonF({QPointF(19, 12), QPointF(31, 12), QPointF(36, 30), QPointF(14, 30)}));
    return QIcon(pixmap);
}

void PinWindow::showAtPointer()
{
    const QPoint at = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(at);
    QRect place(at, size());
    if (screen) {
        const QRect area = screen->availableGeometry();
        place.moveRight(qMin(place.right(), area.right()));
        place.moveBottom(qMin(place.bottom(), area.bottom()));
        place.moveLeft(qMax(place.left(), area.left()));
        place.moveTop(qMax(place.top(), area.top()));
    }
    move(place.topLeft());
    show();
    raise();
    activateWindow();
}

void PinWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1.0);
    painter.drawPixmap(rect(), picture);
}

void PinWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging = true;
    grabOffset = event->globalPos() - frameGeometry().topLeft();
}

void PinWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - grabOffset);
    else
        dragging = false;
}

void PinWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        close();
}

void PinWindow::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        setWindowOpacity(qBound(minOpacity, windowOpacity() + steps * opacityStep, 1.0));
        return;
    }
    applyZoom(scale * std::pow(zoomStep, steps));
}

void PinWindow::applyZoom(qreal newScale)
{
    newScale = qBound(minZoom, newScale, maxZoom);
    const QSize newSize = (QSizeF(picture.size()) * newScale).toSize().expandedTo(QSize(1, 1));
    scale = newScale;
    resize(newSize);
    update();
}

void PinWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}
