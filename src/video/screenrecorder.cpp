// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/screenrecorder.h"

#include "platform/platform.h"
#include "video/ffmpegsession.h"
#include "video/pipewirerecorder.h"

ScreenRecorder* ScreenRecorder::create(QObject* parent)
{
    // The window system does not change while the program runs.
    static const bool wayland = Platform::isWayland();
    if (wayland)
        return new PipeWireRecorder(parent);
    return new FfmpegSession(parent);
}
