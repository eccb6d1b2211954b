// SPDX-License-Identifier: GPL-3.0-or-later
#include "selectregion.h"

#include "appsettings.h"
#include "platform.h"
#include "selectregionlabel.h"
#include "ui_selectregion.h"
#include "windowblitter.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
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
    setGeometry(QRect(origin, picture.size()));
    // Painting on screen (one window pixel per picture pixel) leaves the
    // toolkit's window buffer, a second desktop-sized image, unallocated.
    if (devicePixelRatioF() == 1.0)
        blitter = Platform::windowBlitter(winId(), picture.width());
    setAttribute(Qt::WA_PaintOnScreen, blitter != nullptr);
    // Crosshair, loupe and hint start where the pointer is, before it moves.
    label->endPoint = QCursor::pos() - origin;
    show();
    activateWindow();
    raise();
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
    label->endPoint = event->globalPos() - pos();
    repaint();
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
    // Always the same bands, whole rows of them: a line clipped elsewhere
    // (at the edge of an exposed part) can lose a pixel at its end.
    const int rows = WindowBlitter::bandRows;
    QVector<bool> dirty((height() + rows - 1) / rows, false);
    for (const QRect& rect : region.intersected(this->rect()))
        for (int i = rect.top() / rows; i <= rect.bottom() / rows; ++i)
            dirty[i] = true;
    // Text and pens as on a painter for this widget.
    const int dotsPerMeterX = qRound(logicalDpiX() / 0.0254);
    const int dotsPerMeterY = qRound(logicalDpiY() / 0.0254);
    for (int i = 0; i < dirty.size(); ++i) {
        if (!dirty.at(i))
            continue;
        const QRect band(0, i * rows, width(), qMin(rows, height() - i * rows));
        QImage image = blitter->band(band.size());
        image.setDotsPerMeterX(dotsPerMeterX);
        image.setDotsPerMeterY(dotsPerMeterY);
        QPainter painter(&image);
        painter.translate(-band.topLeft());
        painter.setClipRect(band);
        label->paint(painter, size());
        painter.end();
        blitter->put(image, band.topLeft());
    }
    blitter->flush();
}
