// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPair>
#include <QPointer>

class QxtGlobalShortcut;

// The registration behind a QxtGlobalShortcut, and the process-wide table
// that routes a native hotkey press to the object that registered it.
class QxtGlobalShortcutPrivate : public QAbstractNativeEventFilter {
public:
    explicit QxtGlobalShortcutPrivate(QxtGlobalShortcut* owner);
    ~QxtGlobalShortcutPrivate() override;

    QxtGlobalShortcut* q = nullptr;
    bool enabled = true;
    int key = 0; // a toolkit key code, the keypad flag included
    Qt::KeyboardModifiers mods = Qt::NoModifier;

    bool setShortcut(const QKeySequence& shortcut);
    bool unsetShortcut();
    QKeySequence sequence() const;
    bool isRegistered() const { return !registered.isEmpty(); }

    static quint32 toNativeKeycode(int key);
    static QList<quint32> toNativeKeycodes(int key);
    static quint32 toNativeModifiers(Qt::KeyboardModifiers modifiers);
    static bool registerHotkey(quint32 nativeKey, quint32 nativeMods);
    static bool unregisterHotkey(quint32 nativeKey, quint32 nativeMods);
    static void dispatchHotkey(quint32 nativeKey, quint32 nativeMods);

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

    using NativeHotkey = QPair<quint32, quint32>;
    static QHash<NativeHotkey, QPointer<QxtGlobalShortcut>> hotkeyRegistry;

private:
    // The native combinations this shortcut holds, exactly as registered:
    // releasing them never depends on the keyboard map of the moment.
    QList<NativeHotkey> registered;

    // Live private parts. The first one is the filter installed in the event
    // dispatcher; when it goes, the next one takes over, so exactly one
    // filter is installed while any shortcut exists.
    static QList<QxtGlobalShortcutPrivate*> liveParts;
};
