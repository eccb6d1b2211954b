// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Zorvane works in device pixels: a capture is exact only when one pixel of
// a window is one pixel of the screen. Qt's scaling variables (a factor the
// user set for other programs) are taken out of this process before the
// application object reads them, and given back afterwards, so that the
// programs it starts (the external editor, the browser) still see them.
// Text stays readable through the desktop's own font resolution.
class ScaleEnvironment {
public:
    // Call before the application object exists.
    static ScaleEnvironment suspend();
    // Call once it exists.
    void restore() const;

private:
    QList<QPair<QByteArray, QByteArray>> saved;
};
