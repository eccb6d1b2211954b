// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/selectregion.h"

#include "core/appsettings.h"
#include "platform/platform.h"
#include "capture/selectregionlabel.h"
#include "ui_selectregion.h"
#include "platform/windowblitter.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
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
    // Painting on screen (one window pixel per picture pixel) leaves the
    // toolkit's window buffer, a second desktop-sized image, unallocated.
    if (devicePixelRatioF() == 1.0)
        blitter = Platform::windowBlitter(winId(), picture.width());
    setAttribute(Qt::WA_PaintOnScreen, blitter != nullptr);
    // Crosshair, loupe and hint start where the pointer is, before it moves.
    label->endPoint = QCursor::pos() - origin;
    Platform::showCovering(this);
}

void SelectRegion::cancelSelect()
{
    hide();
}

void SelectRegion::colorCopy()
{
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
    label->startPoint = event->globalPos() - pos();
    label->selecting = true;
    repaint();
}

void SelectRegion::mouseMoveEvent(QMouseEvent* event)
{
    // Stay in front of anything that popped up meanwhile.
    activateWindow();
    raise();
    if (!blitter) {
        label->endPoint = event->globalPos() - pos();
        repaint();
        return;
    }
    // Only what the move changes is drawn again: at 4K a whole overlay
    // takes longer than a frame.
    const QRegion before = label->marks(size());
    const QRect selectedBefore = label->selection();
    label->endPoint = event->globalPos() - pos();
    QRegion changed = before + label->marks(size());
    if (label->selecting)
        changed += QRegion(selectedBefore).xored(label->selection());
    repaint(changed);
}

void SelectRegion::mouseReleaseEvent(QMouseEvent* event)
{
    label->endPoint = event->globalPos() - pos();
    emit regionSelected(pos() + label->startPoint, pos() + label->endPoint);
    hide();
}

void SelectRegion::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore();
}

void SelectRegion::hideEvent(QHideEvent* event)
{
    AppSettings::setValue(Keys::showLoupe, label->loupeVisible ? 1 : 0);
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
