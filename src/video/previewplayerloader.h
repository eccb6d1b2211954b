// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "video/previewplayer.h"

#include <QString>

// Loads the preview player plugin from beside the executable, once.
class PreviewPlayerLoader {
public:
    static constexpr const char* fileName = "zorvane-videoplayer.so";
    // A new player, nullptr when the plugin cannot be loaded (the reason is
    // in the debug log).
    static PreviewPlayer* create(Qt::WindowFlags flags);
    // Loads the plugin and readies its media framework on a worker thread,
    // once: the first preview then does not hold up the event loop for the
    // libraries and the framework's start (most of a second here).
    static void prepare();
};
