// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cursorsource.h"

// The cursor image, hotspot and pointer position from the XFixes extension.
class X11CursorSource : public CursorSource {
public:
    Snapshot current() override;

private:
    bool checked = false;
    bool available = false;
};
