// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screensource.h"

// Copies the root window (which spans every screen) through a shared memory
// segment when the server offers MIT-SHM, else with one plain GetImage.
// Only the common 24/32-bit true-colour layout is read; other layouts give
// a null image so that the toolkit's grab takes over.
class X11ScreenSource : public ScreenSource {
public:
    // Without shared memory every grab is one plain GetImage.
    explicit X11ScreenSource(bool useSharedMemory = true)
        : sharedChecked(!useSharedMemory), sharedAvailable(false)
    {
    }
    QImage grab(const QRect& desktopRect) override;

private:
    QImage grabShared(const QRect& rect);
    QImage grabPlain(const QRect& rect);

    bool sharedChecked;
    bool sharedAvailable;
};
