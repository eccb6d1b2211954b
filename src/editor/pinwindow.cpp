// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/pinwindow.h"

#include "editor/exportactions.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

namespace {
// Bounds applyZoom clamps the scale to; two wheel steps up from 6 give 9.375, kept at 8.
constexpr qreal minZoom = 0.1;
constexpr qreal maxZoom = 8.0;
// The frame: a line of the accent colour outside, a white one inside, seen
// on dark and light pictures alike.
const QColor frameOuter(40, 130, 230);
const QColor frameInner(Qt::white);
// The Opacity submenu's choices in percent; after Ctrl and the wheel leave 0.9, none of them is
// checked.
const int opacitySteps[] = {100, 75, 50, 25};

// The size in device-independent pixels: a 200 x 100 pixmap of ratio 2 gives 100 x 50, the size
// shown at zoom 1 and compared with a grab area.
QSize logicalSize(const QPixmap& picture)
{
    return (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize();
}
} // namespace

PinWindow::PinWindow(const QPixmap& picture, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture(picture), exporter(new ExportActions(this, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Zorvane Pin"));
    setCursor(Qt::SizeAllCursor);
    // The picture plus the frame on each side: 100 x 50 gives a 104 x 54 window.
    resize(logicalSize(picture) + QSize(2 * frame, 2 * frame));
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

void PinWindow::showOver(const QRect& area)
{
    // Only an area of exactly the picture's size is taken for the place it was grabbed from.
    const bool fromArea = !area.isNull() && area.size() == logicalSize(picture);
    const QScreen* screen = QGuiApplication::screenAt(fromArea ? area.center() : QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the window's own rectangle is the free room, so the shrinking branch
    // cannot run.
    const QRect free = screen ? screen->availableGeometry() : QRect(QPoint(), size());
    QRect place(QPoint(), size());
    if (place.width() > free.width() || place.height() > free.height()) {
        // It would hide the whole screen, as if that had stopped: smaller,
        // with the desktop around it.
        const QSizeF room = QSizeF(free.size()) * fitShare;
        const QSizeF whole = logicalSize(picture);
        // The scale that fits both sides into fitShare of the free room: 4000 x 2000 in 1920 x
        // 1040 gives min(1728 / 4000, 936 / 2000) = 0.432; place then takes the resized window's
        // size.
        applyZoom(qMin(room.width() / whole.width(), room.height() / whole.height()));
        place.setSize(size());
        place.moveCenter(free.center());
    } else if (fromArea) {
        // Moved up and left by the frame, so the picture's pixels land on the grabbed ones.
        place.moveTopLeft(area.topLeft() - QPoint(frame, frame));
    } else {
        place.moveCenter(free.center());
    }
    move(place.topLeft());
    show();
    raise();
    activateWindow();
}

QMenu* PinWindow::menu()
{
    if (contextMenu)
        return contextMenu;
    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("pin_menu"));
    QAction* copy = contextMenu->addAction(tr("&Copy"), this, [this] { exporter->copy(picture); });
    copy->setObjectName(QStringLiteral("pin_copy"));
    copy->setShortcut(QKeySequence::Copy);
    QAction* save =
        contextMenu->addAction(tr("&Save..."), this, [this] { exporter->save(picture); });
    save->setObjectName(QStringLiteral("pin_save"));
    save->setShortcut(QKeySequence::Save);
    // The shortcuts work also while the menu is closed.
    addAction(copy);
    addAction(save);

    QMenu* opacity = contextMenu->addMenu(tr("&Opacity"));
    opacity->setObjectName(QStringLiteral("pin_opacity"));
    // The group makes the opacity steps exclusive, one checked at a time.
    opacities = new QActionGroup(opacity);
    for (const int percent : opacitySteps) {
        QAction* step = opacity->addAction(QStringLiteral("&%1 %").arg(percent), this,
                                           [this, percent] { setOpacity(percent / 100.0); });
        step->setObjectName(QStringLiteral("pin_opacity_%1").arg(percent));
        step->setCheckable(true);
        step->setData(percent);
        opacities->addAction(step);
    }
    contextMenu->addSeparator();
    QAction* close = contextMenu->addAction(tr("C&lose"), this, &QWidget::close);
    close->setObjectName(QStringLiteral("pin_close"));
    return contextMenu;
}

void PinWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* shown = menu();
    // The checked step follows the present opacity, which wheel changes may have moved since the
    // last showing.
    const int percent = qRound(windowOpacity() * 100);
    for (QAction* step : opacities->actions())
        step->setChecked(step->data().toInt() == percent);
    shown->popup(event->globalPos());
}

void PinWindow::setOpacity(qreal opacity)
{
    // Never below minOpacity, so the window stays visible.
    setWindowOpacity(qBound(minOpacity, opacity, 1.0));
}

void PinWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1.0);
    painter.drawPixmap(pictureRect(), picture);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(frameOuter);
    // Outer line on the window's outermost pixels, inner line one pixel in; both lie inside the
    // two-pixel frame, around the picture.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(frameInner);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void PinWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging = true;
    // The pointer's offset from the window's corner, kept while dragging so the window does not
    // jump to the pointer.
    grabOffset = event->globalPos() - frameGeometry().topLeft();
}

void PinWindow::mouseMoveEvent(QMouseEvent* event)
{
    // A move without the left button ends the drag, also when the release was missed.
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
    // One notch is 120; a smaller delta, such as 60, gives 0 steps and is ignored.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        setOpacity(windowOpacity() + steps * opacityStep);
        return;
    }
    // A factor of zoomStep per notch: two notches from 1 give 1.5625.
    applyZoom(scale * std::pow(zoomStep, steps));
}

void PinWindow::applyZoom(qreal newScale)
{
    newScale = qBound(minZoom, newScale, maxZoom);
    const QSize newSize =
        (QSizeF(logicalSize(picture)) * newScale).toSize().expandedTo(QSize(1, 1));
    scale = newScale;
    resize(newSize + QSize(2 * frame, 2 * frame));
    update();
}

void PinWindow::keyPressEvent(QKeyEvent* event)
{
    // Other keys go on to QWidget, so the Copy and Save shortcuts still work.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}
