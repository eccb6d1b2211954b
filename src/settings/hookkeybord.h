// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>

// Observes the Print key anywhere on the desktop while a new hotkey is being
// typed: the desktop would otherwise keep Print from the window. While
// installed, Print alone and with Control and/or Shift is taken from the
// whole desktop (no other program sees it) and reported as keyPress(Print,
// modifiers); every other key passes untouched. One instance per process.
class HookKeybord : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static HookKeybord* instance();

    // Takes Print; a second install() while installed does nothing.
    void install();
    // Gives Print back to the desktop.
    void uninstall();
    bool isInstalled() const { return installed; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

signals:
    void keyPress(int key, Qt::KeyboardModifiers press);

private:
    HookKeybord() = default;

    struct Taken {
        quint32 nativeMods;
        Qt::KeyboardModifiers mods;
    };
    bool installed = false;
    quint32 printKey = 0;
    QList<Taken> taken;
};
