// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/selectregion.h"

#include "capture/selectregionlabel.h"
#include "core/appsettings.h"
#include "platform/platform.h"
#include "platform/screensource.h"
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

namespace {

// The overlay's look and feel on a window of it.
void makeOverlayWindow(QWidget* window)
{
    // The flags are set before the window is shown, so it opens frameless and above other windows.
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setWindowOpacity(1.0);
    // The crosshair stands in for the pointer.
    window->setCursor(Qt::BlankCursor);
    window->setWindowTitle(SelectRegion::tr("SelectRegion"));
    window->setWindowIcon(QIcon(QStringLiteral(":/icon_main.png")));
    // Move events arrive with no button held, which the crosshair and window hover need.
    window->setMouseTracking(true);
    // The picture covers the whole window: no background to clear first.
    window->setAttribute(Qt::WA_OpaquePaintEvent);
    // Together with WA_OpaquePaintEvent, this tells Qt the paint code covers every pixel.
    window->setAttribute(Qt::WA_NoSystemBackground);
}

} // namespace

// The overlay on one more screen: shows its part of the owner's label and
// hands the owner its input, in label coordinates.
class SelectRegionPane : public QWidget {
public:
    // offset is this screen's top left in label coordinates. Adding it to a pane position gives
    // the label position the owner works in.
    SelectRegionPane(SelectRegion* owner, const QPoint& offset) : offset(offset), owner(owner)
    {
        makeOverlayWindow(this);
        // Every pane gets the overlay's shortcuts, since the keyboard can be on any of the
        // windows.
        owner->addShortcuts(this);
    }

    const QPoint offset;

protected:
    void mousePressEvent(QMouseEvent* event) override { owner->press(event->pos() + offset); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Like SelectRegion::mouseMoveEvent, the pane comes back in front before the move is
        // handled.
        activateWindow();
        raise();
        owner->moveTo(event->pos() + offset);
    }
    void mouseReleaseEvent(QMouseEvent* event) override { owner->release(event->pos() + offset); }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        owner->doubleClick(event->pos() + offset);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // adjustKey consumes the arrows and Enter while adjusting. Other keys go to QWidget.
        if (!owner->adjustKey(event))
            QWidget::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // Closing one pane hides the whole overlay. SelectRegion::hideEvent then hides every pane.
        event->ignore();
        owner->hide();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The label is drawn in label coordinates, and the translation leaves this pane showing
        // its own slice.
        painter.translate(-offset);
        owner->label->paint(painter, owner->whole);
    }

private:
    SelectRegion* owner;
};

SelectRegion::SelectRegion(QWidget* parent) : QWidget(parent), ui(new Ui::SelectRegion)
{
    ui->setupUi(this);
    makeOverlayWindow(this);
    addShortcuts(this);

    // The label has no parent and is deleted in the destructor.
    label = new SelectRegionLabel;
    label->loupeVisible = AppSettings::value(Keys::showLoupe).toBool();
    label->sizeShown = AppSettings::value(Keys::showSelectionSize).toBool();
    // Read once per overlay, this decides whether release enters adjusting mode.
    adjustable = AppSettings::value(Keys::adjustableSelection).toBool();
}

SelectRegion::~SelectRegion()
{
    // The panes are created without a parent, so they are deleted here.
    qDeleteAll(panes);
    delete label;
    delete ui;
}

// Each shortcut is a child of the given window and fires while that window is active.
void SelectRegion::addShortcuts(QWidget* window)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    connect(escape, &QShortcut::activated, this, &SelectRegion::cancelSelect);
    auto* copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), window);
    connect(copy, &QShortcut::activated, this, &SelectRegion::colorCopy);
    auto* loupe = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), window);
    connect(loupe, &QShortcut::activated, this, &SelectRegion::togleLoupe);
}

void SelectRegion::showOver(const QPixmap& picture, const QPoint& origin)
{
    label->picture = picture;
    label->screens.clear();
    // Screens are stored relative to origin, the picture's top left. For example, with origin
    // (-1920, 0), a screen at (0, 0) appears at (1920, 0).
    for (const QScreen* screen : QGuiApplication::screens())
        label->screens.append(
            {screen->geometry().translated(-origin), screen->logicalDotsPerInch()});
    this->origin = origin;
    // The picture's pixels may be finer than the desktop's logical ones.
    whole = picture.size() / picture.devicePixelRatio();
    // pickWindows stores areas in desktop coordinates and they are translated here, so pickWindows
    // must come before showOver.
    for (QRect& area : label->windowAreas)
        area.translate(-origin);
    // Crosshair, loupe and hint start where the pointer is, before it moves.
    label->endPoint = QCursor::pos() - origin;
    // Nothing is painted yet, so the region hoverWindow reports is thrown away.
    QRegion unused;
    hoverWindow(label->endPoint, &unused);
    if (Platform::screen()->windowPerScreen()) {
        // This window on the screen with the pointer (the keyboard goes to
        // the window shown last), a pane on each other one.
        const QScreen* own = QGuiApplication::screenAt(QCursor::pos());
        // When the pointer is on no screen, the primary screen gets this window.
        if (!own)
            own = QGuiApplication::primaryScreen();
        for (const QScreen* screen : QGuiApplication::screens()) {
            if (screen == own)
                continue;
            auto* pane = new SelectRegionPane(this, screen->geometry().topLeft() - origin);
            panes.append(pane);
            pane->setGeometry(screen->geometry());
            Platform::showCovering(pane);
        }
        // This window's events add offset, just as a pane's do, so press, moveTo and release
        // always receive label coordinates.
        offset = own->geometry().topLeft() - origin;
        setGeometry(own->geometry());
        Platform::showCovering(this);
        // Per-screen windows never get a blitter and paint through QPainter.
        return;
    }
    // One window spans the whole desktop the picture covers.
    setGeometry(QRect(origin, whole));
    // Painting on screen (one window pixel per picture pixel) leaves the
    // toolkit's window buffer, a second desktop-sized image, unallocated.
    if (devicePixelRatioF() == 1.0)
        blitter = Platform::windowBlitter(winId(), picture.width());
    // Painting on screen is set only when a blitter was obtained. paintEngine and paintEvent make
    // the same choice.
    setAttribute(Qt::WA_PaintOnScreen, blitter != nullptr);
    Platform::showCovering(this);
}

void SelectRegion::pickWindows(const QVector<QRect>& areas)
{
    // The areas are kept in desktop coordinates until showOver translates them.
    label->pickWindows = true;
    label->windowAreas.clear();
    for (const QRect& area : areas)
        label->windowAreas << area;
}

void SelectRegion::hoverWindow(const QPoint& at, QRegion* changed)
{
    // Windows are hovered only while picking windows, and never during a drag.
    if (!label->pickWindows || label->selecting)
        return;
    const QRect now = label->windowAt(at);
    // An unchanged hover adds nothing to changed, so nothing is redrawn for it.
    if (now == label->hoveredWindow)
        return;
    *changed += label->hoveredWindow.adjusted(-2, -2, 2, 2);
    *changed += now.adjusted(-2, -2, 2, 2);
    // Both the old and the new outline, widened by 2 pixels, were added to changed.
    label->hoveredWindow = now;
}

void SelectRegion::cancelSelect()
{
    // Hiding ends the session: hideEvent reports a cancel if nothing was picked, then deletes the
    // overlay.
    hide();
}

void SelectRegion::colorCopy()
{
    // While adjusting, Ctrl+C takes the adjusted selection instead of copying a colour.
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
    redraw();
}

void SelectRegion::redraw()
{
    // repaint draws at once, not at the next event loop pass.
    repaint();
    for (SelectRegionPane* pane : panes)
        pane->repaint();
}

void SelectRegion::redraw(const QRegion& changed)
{
    // changed is in label coordinates, and each window gets it in its own coordinates.
    repaint(changed.translated(-offset));
    for (SelectRegionPane* pane : panes)
        pane->repaint(changed.translated(-pane->offset));
}

void SelectRegion::mousePressEvent(QMouseEvent* event)
{
    press(event->pos() + offset);
}

void SelectRegion::mouseMoveEvent(QMouseEvent* event)
{
    // Stay in front of anything that popped up meanwhile.
    activateWindow();
    raise();
    moveTo(event->pos() + offset);
}

void SelectRegion::mouseReleaseEvent(QMouseEvent* event)
{
    release(event->pos() + offset);
}

void SelectRegion::mouseDoubleClickEvent(QMouseEvent* event)
{
    doubleClick(event->pos() + offset);
}

void SelectRegion::press(const QPoint& at)
{
    // While adjusting, a press on a handle or inside the selection grabs that part instead of
    // starting a new selection.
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
    // The window under the press is remembered so that release can treat a click as picking it.
    pressedWindow = label->pickWindows ? label->windowAt(label->startPoint) : QRect();
    label->selecting = true;
    redraw();
}

void SelectRegion::moveTo(const QPoint& at)
{
    if (label->adjusting) {
        // The crosshair keeps following the pointer. The selection only changes while a part is
        // held.
        label->endPoint = at;
        if (adjusterHeld)
            adjuster.dragTo(label->endPoint);
        showAdjusted();
        return;
    }
    // Without a blitter, every move repaints all windows in full.
    if (!blitter) {
        label->endPoint = at;
        QRegion unused;
        hoverWindow(label->endPoint, &unused);
        redraw();
        return;
    }
    // Only what the move changes is drawn again: at 4K a whole overlay
    // takes longer than a frame.
    const QRegion before = label->marks(whole);
    const QRect selectedBefore = label->selection();
    label->endPoint = at;
    // Both the old and the new marks are redrawn: the old ones to erase them, the new ones to draw
    // them.
    QRegion changed = before + label->marks(whole);
    hoverWindow(label->endPoint, &changed);
    if (label->selecting)
        changed += QRegion(selectedBefore).xored(label->selection());
    redraw(changed);
}

void SelectRegion::release(const QPoint& at)
{
    // endPoint is set first, so selection() below ends at the release point.
    label->endPoint = at;
    if (label->adjusting) {
        adjusterHeld = false;
        return;
    }
    // For example, a 200x5 drag that starts over a window picks the window, because one side is 10
    // pixels or less.
    const QRect dragged = label->selection();
    // A click (a drag of 10 pixels or less) on a window takes the window.
    if (!pressedWindow.isNull() && (dragged.width() <= 10 || dragged.height() <= 10)) {
        picked = true;
        // Back to desktop coordinates by adding origin.
        emit windowSelected(pressedWindow.translated(origin));
    } else if (adjustable && dragged.width() > 10 && dragged.height() > 10) {
        startAdjusting(dragged);
        // The overlay stays shown for adjusting. Only a later take or cancel hides it.
        return;
    } else {
        emit regionSelected(origin + label->startPoint, origin + label->endPoint);
    }
    hide();
}

void SelectRegion::startAdjusting(const QRect& rect)
{
    // The bounds are the whole overlay in label coordinates, starting at (0, 0).
    adjuster = SelectionAdjuster(rect, QRect(QPoint(0, 0), whole));
    label->adjusting = true;
    showAdjusted();
}

void SelectRegion::showAdjusted()
{
    label->adjusted = adjuster.selection();
    label->handles = adjuster.handles();
    redraw();
}

void SelectRegion::takeAdjusted()
{
    const QRect taken = adjuster.selection();
    picked = true;
    // bottomRight is the last pixel inside the selection, as QRect defines it.
    emit regionSelected(origin + taken.topLeft(), origin + taken.bottomRight());
    hide();
}

void SelectRegion::doubleClick(const QPoint& at)
{
    // A double click on a handle or inside the selection takes it. Elsewhere it does nothing.
    if (label->adjusting && adjuster.partAt(at) != SelectionAdjuster::None)
        takeAdjusted();
}

void SelectRegion::keyPressEvent(QKeyEvent* event)
{
    if (!adjustKey(event))
        QWidget::keyPressEvent(event);
}

bool SelectRegion::adjustKey(QKeyEvent* event)
{
    if (!label->adjusting)
        return false;
    // Shift makes each arrow step 10 pixels instead of 1.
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
        return true;
    default:
        // Unhandled keys return false, so the calling window passes them on to QWidget.
        return false;
    }
    showAdjusted();
    return true;
}

void SelectRegion::closeEvent(QCloseEvent* event)
{
    hide();
    // Closing only hides the overlay. Ignoring the event keeps the widget, which hideEvent deletes
    // later.
    event->ignore();
}

void SelectRegion::hideEvent(QHideEvent* event)
{
    // The loupe setting is saved each time the overlay hides, including after a Ctrl+L toggle.
    AppSettings::setValue(Keys::showLoupe, label->loupeVisible ? 1 : 0);
    for (SelectRegionPane* pane : panes)
        pane->hide();
    // Without a pick, (-1, -1) twice tells the receiver nothing was selected.
    if (!picked)
        emit regionSelected(QPoint(-1, -1), QPoint(-1, -1));
    // Each overlay serves one selection and then deletes itself once control returns to the event
    // loop.
    deleteLater();
    QWidget::hideEvent(event);
}

QPaintEngine* SelectRegion::paintEngine() const
{
    // With WA_PaintOnScreen, a null paint engine leaves all drawing to paintEvent through the
    // blitter.
    return blitter ? nullptr : QWidget::paintEngine();
}

void SelectRegion::paintEvent(QPaintEvent* event)
{
    if (blitter) {
        paintBands(event->region());
        return;
    }
    QPainter painter(this);
    painter.translate(-offset);
    label->paint(painter, whole);
}

void SelectRegion::paintBands(const QRegion& region)
{
    // Painted a little wider than sent: where the clip cuts a line, the
    // line can lose the pixel at the cut. Band edges cut nothing that way,
    // as the bands are always the same.
    constexpr int spare = 4;
    // The bands always start at row 0 and step by bandRows, so a band edge sits at the same rows
    // on every paint. Only the last band can be shorter.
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
            // painted is widened by spare pixels, while sent keeps the exact parts, moved into the
            // band's own coordinates.
            painted += part.adjusted(-spare, -spare, spare, spare);
            sent << part.translated(-band.topLeft());
        }
        QImage image = blitter->band(band.size());
        image.setDotsPerMeterX(dotsPerMeterX);
        image.setDotsPerMeterY(dotsPerMeterY);
        QPainter painter(&image);
        painter.translate(-band.topLeft());
        // The label paints only the widened parts, and never beyond the band.
        painter.setClipRegion(painted.intersected(band));
        label->paint(painter, whole);
        painter.end();
        // Only the exact sent rectangles reach the screen, so the widened margins never show.
        blitter->put(image, band.topLeft(), sent);
    }
    // One flush after every band has been put.
    blitter->flush();
}
