// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

// Reads the pixels of a rectangle of the desktop straight from the window
// system. A null image means "not available here": the caller falls back to
// the toolkit's grab.
class ScreenSource {
public:
    // The picture, or a null one with the reason the window system gave
    // none (a sentence for the user); a null picture without a reason is
    // "not available here".
    using Done = std::function<void(QImage picture, const QString& failure)>;

    virtual ~ScreenSource() = default;
    virtual QImage grab(const QRect& desktopRect) = 0;
    // Hands the grab to done, unless context is gone by then: at once where
    // the window system answers at once (grab()), later where it answers
    // asynchronously. A null image means "not available here", as above.
    virtual void grabAsync(const QRect& desktopRect, QObject* context, const Done& done)
    {
        const QPointer<QObject> alive(context);
        QImage picture = grab(desktopRect);
        if (alive)
            done(std::move(picture), QString());
    }
    // The pictures already show the mouse cursor as the system draws it.
    virtual bool showsCursor() const { return false; }
    // The window system puts each window on one screen and decides where:
    // a view of the whole desktop is a full-screen window per screen, not
    // one window placed over all of them.
    virtual bool windowPerScreen() const { return false; }

    // The pixels of a picture with the device pixel ratio ratio that show
    // the logical rectangle logical (both in the picture's own coordinates):
    // every pixel whose area lies in it, edges rounded to the nearest pixel.
    static QRect deviceRect(const QRect& logical, qreal ratio)
    {
        if (ratio == 1.0)
            return logical;
        const QPoint topLeft(qRound(logical.left() * ratio), qRound(logical.top() * ratio));
        const QPoint end(qRound((logical.right() + 1) * ratio),
                         qRound((logical.bottom() + 1) * ratio));
        return QRect(topLeft, end - QPoint(1, 1));
    }
};
