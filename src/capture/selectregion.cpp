// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/selectregion.h"

#include "capture/selectregionlabel.h"
#include "core/appsettings.h"
#include "platform/platform.h"
#include "platform/windowblitter.h"
#include "ui_selectregion.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QVector>

SelectRegion::SelectRegion(QWidget* parent) : QWidget(parent), ui(new Ui::SelectRegion)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowOpacity(1.0);
    // The crosshair stands in for the pointer.
    setCursor(Qt::BlankCursor);
    setWindowTitle(tr("SelectRegion"));
    setWindowIcon(QIcon(QStringLiteral(":/icon_main.png")));
    setMouseTracking(true);
    // The picture covers the whole window: no background to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &SelectRegion::cancelSelect);
    auto* copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
    connect(copy, &QShortcut::activated, this, &SelectRegion::colorCopy);
    auto* loupe = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(loupe, &QShortcut::activated, this, &SelectRegion::togleLoupe);

    label = new SelectRegionLabel;
    label->loupeVisible = AppSettings::value(Keys::showLoupe).toBool();
    adjustable = AppSettings::value(Keys::adjustableSelection).toBool();
}

SelectRegion::~SelectRegion()
{
    delete label;
    delete ui;
}

void SelectRegion::showOver(const QPixmap& picture, const QPoint& origin)
{
    label->picture = picture;
    label->screens.clear();
    for (const QScreen* screen : QGuiApplication::screens())
        label->screens.append(
            {screen->geometry().translated(-origin), screen->logicalDotsPerInch()});
    setGeometry(QRect(origin, picture.size()));
    for (QRect& area : label->windowAreas)
        area.translate(-origin);
    // Painting on screen (one window pixel per picture pixel) leaves the
    // toolkit's window buffer, a second desktop-sized image, unallocated.
    if (devicePixelRatioF() == 1.0)
        blitter = Platform::windowBlitter(winId(), picture.width());
    setAttribute(Qt::WA_PaintOnScreen, blitter != nullptr);
    // Crosshair, loupe and hint start where the pointer is, before it moves.
    label->endPoint = QCursor::pos() - origin;
    QRegion unused;
    hoverWindow(label->endPoint, &unused);
    Platform::showCovering(this);
}

void SelectRegion::pickWindows(const QVector<QRect>& areas)
{
    label->pickWindows = true;
    label->windowAreas.clear();
    for (const QRect& area : areas)
        label->windowAreas << area;
}

void SelectRegion::hoverWindow(const QPoint& at, QRegion* changed)
{
    if (!label->pickWindows || label->selecting)
        return;
    const QRect now = label->windowAt(at);
    if (now == label->hoveredWindow)
        return;
    *changed += label->hoveredWindow.adjusted(-2, -2, 2, 2);
    *changed += now.adjusted(-2, -2, 2, 2);
    label->hoveredWindow = now;
}

void SelectRegion::cancelSelect()
{
    hide();
}

void SelectRegion::colorCopy()
{
    if (label->adjusting) {
        takeAdjusted();
        return;
    }
    if (label->pickedColor.isValid())
        QGuiApplication::clipboard()->setText(label->pickedColor.name());
}

void SelectRegion::togleLoupe()
{
    label->loupeVisible = !label->loupeVisible;
    repaint();
}

void SelectRegion::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->globalPos() - pos();
    if (label->adjusting) {
        const SelectionAdjuster::Part part = adjuster.partAt(at);
        if (part != SelectionAdjuster::None) {
            adjuster.press(part, at);
            adjusterHeld = true;
            return;
        }
        // Outside: a new selection begins.
        label->adjusting = false;
    }
    label->startPoint = at;
    pressedWindow = label->pickWindows ? label->windowAt(label->startPoint) : QRect();
    label->selecting = true;
    repaint();
}

void SelectRegion::mouseMoveEvent(QMouseEvent* event)
{
    // Stay in front of anything that popped up meanwhile.
    activateWindow();
    raise();
    if (label->adjusting) {
        label->endPoint = event->globalPos() - pos();
        if (adjusterHeld)
            adjuster.dragTo(label->endPoint);
        showAdjusted();
        return;
    }
    if (!blitter) {
        label->endPoint = event->globalPos() - pos();
        QRegion unused;
        hoverWindow(label->endPoint, &unused);
        repaint();
        return;
    }
    // Only what the move changes is drawn again: at 4K a whole overlay
    // takes longer than a frame.
    const QRegion before = label->marks(size());
    const QRect selectedBefore = label->selection();
    label->endPoint = event->globalPos() - pos();
    QRegion changed = before + label->marks(size());
    hoverWindow(label->endPoint, &changed);
    if (label->selecting)
        changed += QRegion(selectedBefore).xored(label->selection());
    repaint(changed);
}

void SelectRegion::mouseReleaseEvent(QMouseEvent* event)
{
    label->endPoint = event->globalPos() - pos();
    if (label->adjusting) {
        adjusterHeld = false;
        return;
    }
    const QRect dragged = label->selection();
    // A click (a drag of 10 pixels or less) on a window takes the window.
    if (!pressedWindow.isNull() && (dragged.width() <= 10 || dragged.height() <= 10)) {
        picked = true;
        emit windowSelected(pressedWindow.translated(pos()));
    } else if (adjustable && dragged.width() > 10 && dragged.height() > 10) {
        startAdjusting(dragged);
        return;
    } else {
        emit regionSelected(pos() + label->startPoint, pos() + label->endPoint);
    }
    hide();
}

void SelectRegion::startAdjusting(const QRect& rect)
{
    adjuster = SelectionAdjuster(rect, this->rect());
    label->adjusting = true;
    showAdjusted();
}

void SelectRegion::showAdjusted()
{
    label->adjusted = adjuster.selection();
    label->handles = adjuster.handles();
    repaint();
}

void SelectRegion::takeAdjusted()
{
    const QRect taken = adjuster.selection();
    picked = true;
    emit regionSelected(pos() + taken.topLeft(), pos() + taken.bottomRight());
    hide();
}

void SelectRegion::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (label->adjusting && adjuster.partAt(event->globalPos() - pos()) != SelectionAdjuster::None)
        takeAdjusted();
}

void SelectRegion::keyPressEvent(QKeyEvent* event)
{
    if (!label->adjusting) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        adjuster.nudge(-step, 0);
        break;
    case Qt::Key_Right:
        adjuster.nudge(step, 0);
        break;
    case Qt::Key_Up:
        adjuster.nudge(0, -step);
        break;
    case Qt::Key_Down:
        adjuster.nudge(0, step);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        takeAdjusted();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    showAdjusted();
}

void SelectRegion::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore();
}

void SelectRegion::hideEvent(QHideEvent* event)
{
    AppSettings::setValue(Keys::showLoupe, label->loupeVisible ? 1 : 0);
    if (!picked)
        emit regionSelected(QPoint(-1, -1), QPoint(-1, -1));
    deleteLater();
    QWidget::hideEvent(event);
}

QPaintEngine* SelectRegion::paintEngine() const
{
    return blitter ? nullptr : QWidget::paintEngine();
}

void SelectRegion::paintEvent(QPaintEvent* event)
{
    if (blitter) {
        paintBands(event->region());
        return;
    }
    QPainter painter(this);
    label->paint(painter, size());
}

void SelectRegion::paintBands(const QRegion& region)
{
    // Painted a little wider than sent: where the clip cuts a line, the
    // line can lose the pixel at the cut. Band edges cut nothing that way,
    // as the bands are always the same.
    constexpr int spare = 4;
    const int rows = WindowBlitter::bandRows;
    // Text and pens as on a painter for this widget.
    const int dotsPerMeterX = qRound(logicalDpiX() / 0.0254);
    const int dotsPerMeterY = qRound(logicalDpiY() / 0.0254);
    const QRegion wanted = region.intersected(rect());
    for (int top = 0; top < height(); top += rows) {
        const QRect band(0, top, width(), qMin(rows, height() - top));
        const QRegion parts = wanted.intersected(band);
        if (parts.isEmpty())
            continue;
        QRegion painted;
        QVector<QRect> sent;
        for (const QRect& part : parts) {
            painted += part.adjusted(-spare, -spare, spare, spare);
            sent << part.translated(-band.topLeft());
        }
        QImage image = blitter->band(band.size());
        image.setDotsPerMeterX(dotsPerMeterX);
        image.setDotsPerMeterY(dotsPerMeterY);
        QPainter painter(&image);
        painter.translate(-band.topLeft());
        painter.setClipRegion(painted.intersected(band));
        label->paint(painter, size());
        painter.end();
        blitter->put(image, band.topLeft(), sent);
    }
    blitter->flush();
}
