// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <Qt>
#include <functional>

// System-wide hotkeys of the window system. A hotkey is a native key code
// plus native modifier flags; 0 as key code means "no native key". Keys come
// as toolkit key codes held in an int: with the keypad flag a code lies
// outside the values of Qt::Key.
class HotkeyBackend {
public:
    // Who chooses the keys: the program (its settings grab them), the
    // desktop (the program proposes them once, the user changes them in the
    // desktop's settings), or nobody (the desktop's own key settings must
    // start the program's command line).
    enum class Binding { Program, Desktop, None };

    virtual ~HotkeyBackend() = default;

    virtual Binding binding() const { return Binding::Program; }

    virtual quint32 nativeKeycode(int key) = 0;
    // Every native key code that stands for key: the first is
    // nativeKeycode(key), more follow where the keyboard has the key twice
    // (Return and the keypad's Enter). Empty when there is none.
    virtual QList<quint32> nativeKeycodes(int key)
    {
        const quint32 code = nativeKeycode(key);
        return code ? QList<quint32>{code} : QList<quint32>{};
    }
    virtual quint32 nativeModifiers(Qt::KeyboardModifiers modifiers) = 0;
    // The key a native key code stands for without any modifier, when that
    // is a digit or a Latin letter (Qt::Key_0..9, Qt::Key_A..Z); 0 otherwise.
    // Shift with the key 1 is then still the key 1.
    virtual int plainKey(quint32 nativeKey)
    {
        Q_UNUSED(nativeKey)
        return 0;
    }

    // Takes the combination for the whole desktop; false when the window
    // system refuses it (for example another client holds it).
    virtual bool grab(quint32 nativeKey, quint32 nativeMods) = 0;
    virtual bool ungrab(quint32 nativeKey, quint32 nativeMods) = 0;

    // Reads a native event as seen by a QAbstractNativeEventFilter. True for
    // the press of a grabbed combination, with its key code and modifiers.
    virtual bool hotkeyPressed(const QByteArray& eventType, void* message, quint32* nativeKey,
                               quint32* nativeMods) = 0;

    // Where presses do not come as native events (a desktop portal's
    // signal), they are handed to handler with the key code and modifiers
    // that grab() was given.
    using Pressed = std::function<void(quint32 nativeKey, quint32 nativeMods)>;
    virtual void setPressedHandler(const Pressed& handler) { Q_UNUSED(handler) }
};
