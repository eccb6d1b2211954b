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
};
