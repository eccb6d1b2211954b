// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/canvaszoom.h"

#include "editor/editordocument.h"
#include "editor/maineditor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtMath>

CanvasZoom::CanvasZoom(MainEditor* canvas, QScrollArea* area, QObject* parent)
    : QObject(parent), canvas(canvas), area(area)
{
    area->viewport()->installEventFilter(this);
}

bool CanvasZoom::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the area is being destroyed its viewport still
    // sends events, and the area is no scroll area any more.
    if (event->type() == QEvent::Wheel && watched == area->viewport()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int delta = wheel->angleDelta().y();
            if (delta != 0)
                zoomBy(delta > 0 ? 1 : -1, wheel->position().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CanvasZoom::zoomAtPointer(int steps)
{
    QWidget* viewport = area->viewport();
    QPoint at = viewport->mapFromGlobal(QCursor::pos());
    if (!viewport->rect().contains(at))
        at = viewport->rect().center();
    zoomBy(steps, at);
}

void CanvasZoom::actualSize()
{
    QWidget* viewport = area->viewport();
    const QPoint at = viewport->mapFromGlobal(QCursor::pos());
    setZoom(1.0, viewport->rect().contains(at) ? at : QPoint());
}

void CanvasZoom::zoomBy(int steps, const QPoint& at)
{
    setZoom(canvas->zoom() * qPow(step, steps), at);
}

void CanvasZoom::fit()
{
    const QSize picture = canvas->document() ? canvas->document()->screenImage.size() : QSize();
    if (picture.isEmpty())
        return;
    const QSize room = area->maximumViewportSize();
    const qreal zoom = std::min(
        {1.0, qreal(room.width()) / picture.width(), qreal(room.height()) / picture.height()});
    setZoom(zoom, area->viewport()->rect().center());
}

void CanvasZoom::setZoom(qreal zoom, const QPoint& at)
{
    zoom = qBound(minimum, zoom, maximum);
    // The picture point under at, before and after.
    QScrollBar* h = area->horizontalScrollBar();
    QScrollBar* v = area->verticalScrollBar();
    const qreal old = canvas->zoom();
    const QPointF point((at.x() + h->value() - std::max(0, canvas->x())) / old,
                        (at.y() + v->value() - std::max(0, canvas->y())) / old);
    canvas->setZoom(zoom);
    // The scroll area places the resized canvas (centred or scrolled) now,
    // not later, so that its place is known here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    h->setValue(qRound(point.x() * zoom + std::max(0, canvas->x()) - at.x()));
    v->setValue(qRound(point.y() * zoom + std::max(0, canvas->y()) - at.y()));
}
