// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// What a capture takes and how: asked for from the tray, a hotkey or the
// command line.
struct CaptureRequest {
    enum class Mode { Region, FullScreen, Window, ActiveWindow, LastRegion };
    enum class Pointer { AsSet, Drawn, Left };

    Mode mode = Mode::Region;
    int delayMs = 0;
    Pointer pointer = Pointer::AsSet;
    // Non-zero: the picture goes back to whoever asked (jobFinished), not to
    // the editor.
    quint64 job = 0;

    // "region", "full", "window", "active", "last"; false for another word.
    static bool modeFromName(const QString& name, Mode* mode);
};
