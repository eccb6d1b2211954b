// SPDX-License-Identifier: GPL-3.0-or-later
#include "selectregion.h"

#include "appsettings.h"
#include "selectregionlabel.h"
#include "ui_selectregion.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QShortcut>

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

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &SelectRegion::cancelSelect);
    auto* copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
    connect(copy, &QShortcut::activated, this, &SelectRegion::colorCopy);
    auto* loupe = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(loupe, &QShortcut::activated, this, &SelectRegion::togleLoupe);

    label = new SelectRegionLabel(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label);

    label->loupeVisible = AppSettings::value(Keys::showLoupe).toBool();
    label->repaint();
}

SelectRegion::~SelectRegion()
{
    delete ui;
}

void SelectRegion::showOver(const QPixmap& picture, const QPoint& origin)
{
    label->setPixmap(picture);
    setGeometry(QRect(origin, picture.size()));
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
    label->repaint();
}

void SelectRegion::mousePressEvent(QMouseEvent* event)
{
    label->startPoint = event->globalPos() - pos();
    label->selecting = true;
    label->repaint();
}

void SelectRegion::mouseMoveEvent(QMouseEvent* event)
{
    // Stay in front of anything that popped up meanwhile.
    activateWindow();
    raise();
    label->endPoint = event->globalPos() - pos();
    label->repaint();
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
