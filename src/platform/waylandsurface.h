// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

class QWindow;

// What the toolkit does not offer for a shown window's Wayland surface.
// Each call is false where it cannot be done (not on Wayland, the
// compositor lacks the extension, or this build was made without the
// Wayland client library); the window is then left as it was.
class WaylandSurface {
public:
    // Through KWin's shell extension (org_kde_plasma_shell): an on-screen
    // display kept above every other window, full-screen ones included,
    // that never takes the keyboard, stays out of the task bar and the
    // window switcher and sits at the given desktop position.
    static bool makeOnScreenDisplay(QWindow* window, const QPoint& position);
    // Through KWin's shell extension: the shown window is put at the given
    // desktop position (its top-left corner), now and at every later call.
    static bool place(QWindow* window, const QPoint& position);
    // An empty input region: every click goes to what lies below.
    static bool passInputThrough(QWindow* window);
    // Waits until the compositor has handled every request the program
    // made so far (a window hidden is then withdrawn from its scene).
    static bool syncWithCompositor();
};
