// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// One running scrolling capture, however the view gets scrolled (by this
// program's wheel, or by the user's hand): it joins what it sees into one
// tall picture until it is stopped or cannot go on.
class ScrollSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    // Ends it now with what was taken.
    virtual void stop() = 0;
    virtual int height() const = 0;

signals:
    void progress(int height);
    // reason: why it ended before the end of the content (a sentence for
    // the user); empty when it ran to the end or was stopped.
    void finished(const QImage& picture, const QString& reason);
};
