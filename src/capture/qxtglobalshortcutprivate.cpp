// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/qxtglobalshortcutprivate.h"

#include "platform/hotkeybackend.h"
#include "capture/hotkeycombination.h"
#include "platform/platform.h"
#include "capture/qxtglobalshortcut.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDebug>

// Maps each grabbed (native key, native modifiers) pair to the shortcut that grabbed it. A
// QPointer turns null once its object is destroyed, so dispatch finds no target instead of a
// dangling one.
QHash<QxtGlobalShortcutPrivate::NativeHotkey, QPointer<QxtGlobalShortcut>>
    QxtGlobalShortcutPrivate::hotkeyRegistry;
QList<QxtGlobalShortcutPrivate*> QxtGlobalShortcutPrivate::liveParts;

namespace {
// Only these four modifiers reach the native layer: toNativeModifiers masks out the rest, the
// keypad flag among them.
constexpr Qt::KeyboardModifiers hotkeyModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

void installFilter(QAbstractNativeEventFilter* filter)
{
    // Without an event dispatcher nothing is installed or removed.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->installNativeEventFilter(filter);
}

void removeFilter(QAbstractNativeEventFilter* filter)
{
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->removeNativeEventFilter(filter);
}
} // namespace

QxtGlobalShortcutPrivate::QxtGlobalShortcutPrivate(QxtGlobalShortcut* owner) : q(owner)
{
    liveParts.append(this);
    // Only the first live part installs itself as the filter and sets the pressed handler, so one
    // filter serves every shortcut.
    if (liveParts.size() == 1) {
        installFilter(this);
        Platform::hotkeys()->setPressedHandler(&QxtGlobalShortcutPrivate::dispatchHotkey);
    }
}

QxtGlobalShortcutPrivate::~QxtGlobalShortcutPrivate()
{
    // Checked before the removal: only the first entry of liveParts is the installed filter.
    const bool wasFilter = !liveParts.isEmpty() && liveParts.first() == this;
    liveParts.removeOne(this);
    if (wasFilter) {
        removeFilter(this);
        // The next live part becomes the filter, keeping one filter installed while any shortcut
        // exists.
        if (!liveParts.isEmpty())
            installFilter(liveParts.first());
    }
}

QKeySequence QxtGlobalShortcutPrivate::sequence() const
{
    // Key and modifiers go back into one key code. For example, Qt::Key_A with Control gives
    // Ctrl+A. After unsetShortcut, key 0 and no modifiers give an empty sequence.
    return QKeySequence(int(key) | int(mods));
}

bool QxtGlobalShortcutPrivate::setShortcut(const QKeySequence& shortcut)
{
    const HotkeyCombination combination = HotkeyCombination::fromSequence(shortcut);
    key = combination.key;
    mods = combination.mods;
    // One toolkit key can have more than one native code, so a list comes back.
    const QList<quint32> nativeKeys = toNativeKeycodes(key);
    const quint32 nativeMods = toNativeModifiers(mods);
    // An empty sequence or a key without a native code is not grabbed: native
    // key 0 would stand for every key of the keyboard. The first code must be
    // taken; a second code of the same key (the keypad's Enter) is a bonus.
    bool ok = false;
    for (int i = 0; i < nativeKeys.size(); ++i) {
        const quint32 nativeKey = nativeKeys.at(i);
        if (nativeKey == 0 || !registerHotkey(nativeKey, nativeMods)) {
            // A failing first code ends the loop with ok false, and later codes are not tried. For
            // example, codes {0, 104} grab nothing.
            if (i == 0)
                break;
            continue;
        }
        ok = true;
        registered.append(qMakePair(nativeKey, nativeMods));
        // The registry key is the exact pair passed to grab, which is the pair dispatchHotkey
        // looks up on a press.
        hotkeyRegistry.insert(registered.last(), q);
    }
    if (!ok)
        qWarning() << "QxtGlobalShortcut failed to register:"
                   << sequence().toString(QKeySequence::PortableText);
    return ok;
}

bool QxtGlobalShortcutPrivate::unsetShortcut()
{
    // With nothing held, ok starts false, so the call reports failure and logs a warning.
    bool ok = !registered.isEmpty();
    for (const NativeHotkey& hotkey : qAsConst(registered)) {
        // A pair is ungrabbed only while the registry still names this shortcut. An entry
        // overwritten by another shortcut with the same pair stays grabbed for that shortcut and
        // counts as a failure here.
        if (hotkeyRegistry.value(hotkey) == q && unregisterHotkey(hotkey.first, hotkey.second))
            hotkeyRegistry.remove(hotkey);
        else
            ok = false;
    }
    // The list is emptied even when an ungrab failed, so isRegistered is false afterwards.
    registered.clear();
    if (!ok)
        qWarning() << "QxtGlobalShortcut failed to unregister:"
                   << sequence().toString(QKeySequence::PortableText);
    // Key and mods are reset only after the warning, so the warning still names the old sequence.
    key = 0;
    mods = Qt::NoModifier;
    return ok;
}

quint32 QxtGlobalShortcutPrivate::toNativeKeycode(int key)
{
    return Platform::hotkeys()->nativeKeycode(key);
}

QList<quint32> QxtGlobalShortcutPrivate::toNativeKeycodes(int key)
{
    return Platform::hotkeys()->nativeKeycodes(key);
}

quint32 QxtGlobalShortcutPrivate::toNativeModifiers(Qt::KeyboardModifiers modifiers)
{
    return Platform::hotkeys()->nativeModifiers(modifiers & hotkeyModifiers);
}

bool QxtGlobalShortcutPrivate::registerHotkey(quint32 nativeKey, quint32 nativeMods)
{
    return Platform::hotkeys()->grab(nativeKey, nativeMods);
}

bool QxtGlobalShortcutPrivate::unregisterHotkey(quint32 nativeKey, quint32 nativeMods)
{
    return Platform::hotkeys()->ungrab(nativeKey, nativeMods);
}

// Static, so it can serve as the backend's pressed handler as well as be called from
// nativeEventFilter. Both routes end in this lookup.
void QxtGlobalShortcutPrivate::dispatchHotkey(quint32 nativeKey, quint32 nativeMods)
{
    QxtGlobalShortcut* shortcut = hotkeyRegistry.value(qMakePair(nativeKey, nativeMods));
    // An unregistered pair, a destroyed shortcut or a disabled one emits nothing.
    if (shortcut && shortcut->isEnabled())
        emit shortcut->activated(shortcut);
}

bool QxtGlobalShortcutPrivate::nativeEventFilter(const QByteArray& eventType, void* message,
                                                 long* result)
{
    Q_UNUSED(result)
    quint32 nativeKey = 0;
    quint32 nativeMods = 0;
    if (Platform::hotkeys()->hotkeyPressed(eventType, message, &nativeKey, &nativeMods))
        dispatchHotkey(nativeKey, nativeMods);
    // Returning false leaves every native event, hotkeys included, to the normal processing.
    return false;
}
