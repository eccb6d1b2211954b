// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/scrollcapturebar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

// A frameless tool window that stays above others, so it remains visible beside the area while
// other windows are scrolled.
ScrollCaptureBar::ScrollCaptureBar(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      hint(new QLabel(this)), counter(new QLabel(this)),
      stopButton(new QPushButton(tr("Stop"), this))
{
    setObjectName(QStringLiteral("ScrollCaptureBar"));
    setWindowTitle(tr("Scrolling capture"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->addWidget(hint);
    hint->setObjectName(QStringLiteral("hint"));
    // The hint stays hidden until askToScroll shows it.
    hint->hide();
    layout->addWidget(counter);
    layout->addWidget(stopButton);
    stopButton->setObjectName(QStringLiteral("stopButton"));
    connect(stopButton, &QPushButton::clicked, this, &ScrollCaptureBar::stopRequested);
    // The counter starts at 0 px, so adjustSize in placeBeside measures real text.
    setHeight(0);
}

void ScrollCaptureBar::setHeight(int pixels)
{
    // Passing the count as %n lets the translation choose the plural form.
    counter->setText(tr("%n px taken", nullptr, pixels));
}

void ScrollCaptureBar::askToScroll()
{
    hint->setText(tr("Scroll the view slowly now."));
    hint->show();
}

QRect ScrollCaptureBar::placeBeside(const QRect& area)
{
    adjustSize();
    // Wide enough for a tall picture's count: the bar does not grow later.
    resize(std::max(width(), fontMetrics().horizontalAdvance(tr("%n px taken", nullptr, 99999)) +
                                 stopButton->sizeHint().width() + 24),
           height());
    // The room is the screen under the area's centre. When no screen is there, the area itself
    // bounds the bar.
    const QScreen* screen = QGuiApplication::screenAt(area.center());
    const QRect room = screen ? screen->geometry() : area;
    // The bar's right edge lines up with the area's, clamped into the room. For example,
    // area.right() 1000 and a width of 200 give x 801, so the bar spans 801 to 1000.
    const int x = std::clamp(area.right() - width() + 1, room.left(), room.right() - width() + 1);
    QPoint place(x, area.bottom() + 4);
    // The bar goes 4 pixels below the area, or 4 pixels above it when the bottom of the room would
    // cut it off.
    if (place.y() + height() > room.bottom() + 1)
        place.setY(area.top() - height() - 4);
    if (place.y() < room.top()) {
        // No room above or below: beside it, or over its corner at worst.
        place = QPoint(area.right() + 4, area.top());
        if (place.x() + width() > room.right() + 1)
            place = QPoint(area.left() - width() - 4, area.top());
        // The right side is tried first, then the left. When neither fits, the bar sits over the
        // area's top right corner, pulled onto the room's top and left edges.
        if (place.x() < room.left())
            place = QPoint(std::max(room.left(), area.right() - width() + 1),
                           std::max(room.top(), area.top()));
    }
    move(place);
    // The bar's rectangle in desktop coordinates, as it was moved.
    return QRect(place, size());
}

void ScrollCaptureBar::keyPressEvent(QKeyEvent* event)
{
    // Escape acts like the Stop button. Every other key goes to QWidget.
    if (event->key() == Qt::Key_Escape) {
        emit stopRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
