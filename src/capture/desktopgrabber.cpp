// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/desktopgrabber.h"

#include "core/appsettings.h"
#include "platform/platform.h"
#include "platform/screensource.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

// Uses the source's image, or, when it gave none, grabs window 0 of the primary screen over the
// desktop rectangle; a null result stays null and gets no cursor.
QPixmap finish(QImage direct, const QRect& desktop, bool withCursor)
{
    QPixmap shot;
    if (!direct.isNull())
        shot = QPixmap::fromImage(std::move(direct));
    else if (QScreen* primary = QGuiApplication::primaryScreen()) // window 0: the desktop window
        shot = primary->grabWindow(0, desktop.x(), desktop.y(), desktop.width(), desktop.height());
    if (shot.isNull())
        return shot;
    if (withCursor)
        DesktopGrabber::drawCursor(&shot, Platform::cursor()->current(), desktop.topLeft());
    return shot;
}

} // namespace

QPixmap DesktopGrabber::grab()
{
    return grab(AppSettings::value(Keys::includePointer).toBool());
}

QPixmap DesktopGrabber::grab(bool withPointer)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    // The virtual geometry spans all screens and may start at negative coordinates, so the cursor
    // is placed relative to its top-left.
    const QRect desktop = primary->virtualGeometry();
    ScreenSource* source = Platform::screen();
    // The cursor is drawn only when asked for and the source's picture does not show it already,
    // so it never appears twice.
    return finish(source->grab(desktop), desktop, withPointer && !source->showsCursor());
}

void DesktopGrabber::grabAsync(QObject* context, const Done& done)
{
    grabAsync(AppSettings::value(Keys::includePointer).toBool(), context, done);
}

void DesktopGrabber::grabAsync(bool withPointer, QObject* context, const Done& done)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    // No screen: done is called at once with an empty failure, which is how a caller tells this
    // from a refusal.
    if (!primary) {
        done(QPixmap(), QString());
        return;
    }
    const QRect desktop = primary->virtualGeometry();
    ScreenSource* source = Platform::screen();
    const bool drawCursor = withPointer && !source->showsCursor();
    source->grabAsync(desktop, context,
                      [desktop, drawCursor, done](QImage direct, const QString& failure) {
                          // A refusal passes the reason on with a null picture; finish() is not
                          // run then, so no fallback grab is tried.
                          if (!failure.isEmpty())
                              done(QPixmap(), failure);
                          else
                              done(finish(std::move(direct), desktop, drawCursor), QString());
                      });
}

void DesktopGrabber::drawCursor(QPixmap* shot, const CursorSource::Snapshot& cursor,
                                const QPoint& origin)
{
    QPainter painter(shot);
    // The image goes with its hotspot on the pointer: pointer (100, 50), hotspot (4, 2) and origin
    // (-1920, 0) draw it at (2016, 48).
    if (!cursor.image.isNull())
        painter.drawImage(cursor.position - cursor.hotspot - origin, cursor.image);
    else
        painter.drawPixmap(cursor.position - origin,
                           QPixmap(QStringLiteral(":/cursors/cursor_win.png")));
}
