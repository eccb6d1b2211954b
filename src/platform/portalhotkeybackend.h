// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/hotkeybackend.h"

#include <QDBusObjectPath>
#include <QObject>
#include <QSet>
#include <QVariantMap>

// System-wide hotkeys through the GlobalShortcuts desktop portal (Wayland).
// A key code here is the toolkit's key, the modifiers the toolkit's flags.
// The held combinations are bound in one session with a fixed token (a new
// token each start would leave the old binding holding the key) and are
// also named when the session is made, as KDE's portal wants. The desktop
// has the last word on the keys: the user may rebind them in its settings.
class PortalHotkeyBackend : public QObject, public HotkeyBackend {
    Q_OBJECT
public:
    PortalHotkeyBackend();
    // Whether the session bus offers the portal's GlobalShortcuts.
    static bool available();

    Binding binding() const override { return Binding::Desktop; }
    quint32 nativeKeycode(int key) override { return key > 0 ? quint32(key) : 0; }
    quint32 nativeModifiers(Qt::KeyboardModifiers modifiers) override { return modifiers; }
    bool grab(quint32 nativeKey, quint32 nativeMods) override;
    bool ungrab(quint32 nativeKey, quint32 nativeMods) override;
    bool hotkeyPressed(const QByteArray&, void*, quint32*, quint32*) override { return false; }
    void setPressedHandler(const Pressed& handler) override { pressed = handler; }

    // The shortcut's name in the portal and the trigger it proposes, e.g.
    // "CTRL+Print".
    static QString shortcutId(quint32 key, quint32 mods);
    static QString trigger(quint32 key, quint32 mods);

private slots:
    void activated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                   const QVariantMap& options);

private:
    void scheduleBind();
    void bind();

    using Combination = QPair<quint32, quint32>;
    QSet<Combination> held;
    QString session;
    bool sessionRequested = false;
    bool bindScheduled = false;
    Pressed pressed;
};
