// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the capture commands need to know of the windows around them.
class CaptureHost {
public:
    virtual ~CaptureHost() = default;

    // False while something else has the user (an open overlay or Settings
    // window, a modal dialog); may bring that window to the front.
    virtual bool captureAllowed() = 0;
    // A modal dialog waits for the user's answer: nothing may change under it.
    virtual bool modalDialogOpen() const = 0;
    // The editor window is on screen.
    virtual bool editorVisible() const = 0;
    // Takes the editor off the screen before a grab of the whole desktop.
    virtual void hideEditorForGrab() = 0;
    // Gets the editor out of the way of an add-picture selection.
    virtual void minimizeEditor() = 0;
    // A new picture is to replace the editor's: its unsaved work is kept
    // first, or given up on the user's word. False when the user keeps it;
    // the capture does not start then.
    virtual bool makeWayForPicture() = 0;
};
