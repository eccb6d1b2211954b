// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/hotkeybackend.h"

// No system-wide hotkeys: every registration fails, nothing is delivered.
class NullHotkeyBackend : public HotkeyBackend {
public:
    quint32 nativeKeycode(int) override { return 0; }
    quint32 nativeModifiers(Qt::KeyboardModifiers) override { return 0; }
    bool grab(quint32, quint32) override { return false; }
    bool ungrab(quint32, quint32) override { return false; }
    bool hotkeyPressed(const QByteArray&, void*, quint32*, quint32*) override { return false; }
};

// A Wayland desktop without the shortcuts portal: no program may take keys;
// the desktop's own key settings can start `zorvane --capture-region`.
class UnboundHotkeyBackend : public NullHotkeyBackend {
public:
    Binding binding() const override { return Binding::None; }
};
