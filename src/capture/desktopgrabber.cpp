// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/desktopgrabber.h"

#include "core/appsettings.h"
#include "platform/platform.h"
#include "platform/screensource.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

QPixmap DesktopGrabber::grab()
{
    return grab(AppSettings::value(Keys::includePointer).toBool());
}

QPixmap DesktopGrabber::grab(bool withPointer)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    const QRect desktop = primary->virtualGeometry();
    QPixmap shot;
    QImage direct = Platform::screen()->grab(desktop);
    if (!direct.isNull())
        shot = QPixmap::fromImage(std::move(direct));
    else // window 0: the desktop window, which spans every screen
        shot = primary->grabWindow(0, desktop.x(), desktop.y(), desktop.width(), desktop.height());
    if (shot.isNull() || !withPointer)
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
