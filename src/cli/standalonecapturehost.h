// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/capturehost.h"

// The capture of a command run without the program's windows: nothing
// else is open, so a capture may always start.
class StandaloneCaptureHost : public CaptureHost {
public:
    bool captureAllowed() override { return true; }
    bool modalDialogOpen() const override { return false; }
    bool editorVisible() const override { return false; }
    void hideEditorForGrab() override {}
    void minimizeEditor() override {}
    bool makeWayForPicture() override { return true; }
};
