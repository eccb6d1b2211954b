// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktopgrabber.h"

#include "platform.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

QPixmap DesktopGrabber::grab()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    const QRect desktop = primary->virtualGeometry();
    // Window 0 is the root window, which spans every screen; the toolkit
    // reads the rectangle relative to the screen it is asked on.
    const QPoint offset = primary->geometry().topLeft();
    QPixmap shot = primary->grabWindow(0, desktop.x() - offset.x(), desktop.y() - offset.y(),
                                       desktop.width(), desktop.height());
    if (shot.isNull())
        return shot;
    drawCursor(&shot, Platform::cursor()->current(), desktop.topLeft());
    return shot;
}

void DesktopGrabber::drawCursor(QPixmap* shot, const CursorSource::Snapshot& cursor,
                                const QPoint& origin)
{
    QPainter painter(shot);
    if (!cursor.image.isNull())
        painter.drawImage(cursor.position - cursor.hotspot - origin, cursor.image);
    else
        painter.drawPixmap(cursor.position - origin,
                           QPixmap(QStringLiteral(":/cursors/cursor_win.png")));
}
