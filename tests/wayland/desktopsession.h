// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// What the scenarios on every headless Wayland desktop (wlrun's KWin,
// gnomerun's GNOME Shell) share: the outputs the runner gave the
// compositor, the picture shown as the desktop, comparing screenshots and
// running helper programs.
class DesktopSession {
public:
    // --- the outputs the runner asked for (--size, --scale,
    // --output-count): each output's logical size, their scale factor and
    // how many there are, side by side from the left.
    static QSize outputSize();
    static qreal scale();
    static int outputCount();
    // The whole desktop in the device pixels of a screenshot.
    static QSize devicePixels();

    // A desktop picture whose every pixel tells where it is.
    static QImage positionPattern(const QSize& size);
    // The part of now that differs from before (the pointer's corner aside).
    static QRect changedArea(const QImage& before, const QImage& now);
    // "zorvane capture full --path FILE" from a terminal, into the test
    // folder: the picture (plain RGB32 pixels), null when the command
    // failed. Prints how long it took.
    static QImage captureFullFromCommandLine();
    // Where now differs from expected, for a failure message.
    static QString describeDifference(const QImage& expected, const QImage& now);
    // Runs program; its output, and its error output in errors when given.
    static QString run(const QString& program, const QStringList& args, int* exitCode = nullptr,
                       int timeoutMs = 20000, QString* errors = nullptr);
};
