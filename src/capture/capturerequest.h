// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>

// What a capture takes and how: asked for from the tray, a hotkey or the
// command line.
struct CaptureRequest {
    enum class Mode { Region, FullScreen, Window, ActiveWindow, LastRegion, Scroll };
    enum class Pointer { AsSet, Drawn, Left };

    Mode mode = Mode::Region;
    int delayMs = 0;
    Pointer pointer = Pointer::AsSet;
    // Non-zero: the picture goes back to whoever asked (jobFinished), not to
    // the editor.
    quint64 job = 0;
    // The part of the desktop a scrolling capture scrolls (desktop
    // coordinates); empty: the window under the pointer for a job, chosen
    // on the overlay otherwise.
    QRect region = QRect();

    // "region", "full", "window", "active", "last", "scroll"; false for
    // another word.
    static bool modeFromName(const QString& name, Mode* mode);
};
