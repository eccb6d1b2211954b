// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>

// One more Xvfb display for a test that needs two (xrun gives the first):
// started on a free display number, stopped by its PID with the object.
class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool start(const QString& size = QStringLiteral("1280x800x24"));
    void stop();
    // ":N", empty before start.
    QString name() const { return display; }

private:
    QProcess process;
    QString display;
};
