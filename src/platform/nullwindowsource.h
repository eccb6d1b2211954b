// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowsource.h"

// No window system to ask: no windows.
class NullWindowSource : public WindowSource {
public:
    QVector<Window> windows() override { return {}; }
    Window active() override { return {}; }
    bool listsWindows() const override { return false; }
};
