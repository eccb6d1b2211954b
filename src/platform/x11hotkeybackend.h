// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/hotkeybackend.h"

#include <QHash>
#include <QList>
#include <QPair>

// Hotkeys as passive key grabs on the root window. The native key is the X
// keycode of the key's keysym, the native modifiers are the X modifier mask.
// Each combination is grabbed once per NumLock/CapsLock state so that it
// still works with a lock on; presses arrive as KeyPress events on the root.
// A combination this process already holds is refused like one held by
// another client: the X server would grant it twice and deliver it once.
class X11HotkeyBackend : public HotkeyBackend {
public:
    quint32 nativeKeycode(int key) override;
    QList<quint32> nativeKeycodes(int key) override;
    quint32 nativeModifiers(Qt::KeyboardModifiers modifiers) override;
    int plainKey(quint32 nativeKey) override;
    bool grab(quint32 nativeKey, quint32 nativeMods) override;
    bool ungrab(quint32 nativeKey, quint32 nativeMods) override;
    bool hotkeyPressed(const QByteArray& eventType, void* message, quint32* nativeKey,
                       quint32* nativeMods) override;

    // The keysym the toolkit key stands for; 0 when it has none here.
    static quint32 keysymFor(int key);

private:
    // The modifier masks to grab each combination with (lock states).
    QList<quint16> lockVariants();
    quint16 numLockMask();

    // Each held combination with the modifier masks it was grabbed with, so
    // that it is released exactly as taken even after the lock keys moved.
    QHash<QPair<quint32, quint32>, QList<quint16>> held;
};
