// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QTimer;

// Whether the desktop shows tray icons now, and word when that changes: a
// StatusNotifierWatcher coming or going on the session bus, an old-style
// (XEmbed) tray started or ended on X11. Judged as the toolkit judges it for
// the program's own icon, which it shows only where this says so.
class TrayHostWatch : public QObject {
    Q_OBJECT
public:
    explicit TrayHostWatch(QObject* parent = nullptr);

    bool present() const { return shown; }

signals:
    void presenceChanged(bool present);

private:
    void check();

    bool shown = false;
    // An X11 tray announces itself to every client on the root window;
    // that news reaches only the toolkit's own icon, so it is asked again
    // from time to time.
    static constexpr int xembedCheckMs = 3000;
    QTimer* xembedCheck = nullptr;
};
