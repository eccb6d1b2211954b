// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSemaphore>
#include <QThread>
#include <QUrl>

// A slow network between the program and a server on loopback: every
// connection to the relay's own loopback port is passed on to the server,
// and the server's answers come back at about bytesPerSecond, so a window
// that lasts as long as a download stays on screen long enough to be seen.
// Runs in a thread of its own so the test's blocking calls do not stall it.
class ThrottledRelay : public QThread {
    Q_OBJECT
public:
    ThrottledRelay(const QUrl& server, int bytesPerSecond);
    ~ThrottledRelay() override;

    // Starts listening; the relay's base URL, or an invalid URL.
    QUrl open();

protected:
    void run() override;

private:
    QUrl upstream;
    int rate;
    quint16 port = 0;
    QSemaphore listening;
};
