// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/capturerequest.h"

#include <QIcon>
#include <QMenu>

// The tray's "Capture after" submenu: one submenu a mode (the region, the
// whole desktop, the window that has the focus when the time is up), each
// after 3, 5 or 10 seconds; and the icon that shows the seconds left.
class DelayMenu : public QMenu {
    Q_OBJECT
public:
    explicit DelayMenu(QWidget* parent = nullptr);

    void retranslate();
    // The tray's look while a delayed capture counts down.
    static QIcon countdownIcon(int secondsLeft);

signals:
    void captureAfterRequested(int seconds, CaptureRequest::Mode mode);
};
