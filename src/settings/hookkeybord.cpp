// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/hookkeybord.h"

#include "platform/hotkeybackend.h"
#include "platform/platform.h"

#include <QAbstractEventDispatcher>

HookKeybord* HookKeybord::instance()
{
    // Created on the first call and never deleted; every caller shares this one filter.
    static HookKeybord* hook = new HookKeybord;
    return hook;
}

void HookKeybord::install()
{
    if (installed)
        return;
    // Set before grabbing, so a second call returns at once even when no grab succeeded.
    installed = true;
    HotkeyBackend* backend = Platform::hotkeys();
    printKey = backend->nativeKeycode(Qt::Key_Print);
    const Qt::KeyboardModifiers combinations[] = {Qt::NoModifier, Qt::ControlModifier,
                                                  Qt::ShiftModifier,
                                                  Qt::ControlModifier | Qt::ShiftModifier};
    // Each combination is grabbed on its own and recorded only if the grab succeeds, so uninstall
    // ungrabs just those. A native code of 0 means Print could not be mapped, and then nothing is
    // grabbed.
    for (Qt::KeyboardModifiers mods : combinations) {
        const quint32 nativeMods = backend->nativeModifiers(mods);
        // A combination another program holds stays with it.
        if (printKey != 0 && backend->grab(printKey, nativeMods))
            taken.append({nativeMods, mods});
    }
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->installNativeEventFilter(this);
}

void HookKeybord::uninstall()
{
    if (!installed)
        return;
    installed = false;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->removeNativeEventFilter(this);
    HotkeyBackend* backend = Platform::hotkeys();
    for (const Taken& t : qAsConst(taken))
        backend->ungrab(printKey, t.nativeMods);
    taken.clear();
}

bool HookKeybord::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(result)
    quint32 key = 0;
    quint32 nativeMods = 0;
    if (!installed || !Platform::hotkeys()->hotkeyPressed(eventType, message, &key, &nativeMods) ||
        key != printKey)
        return false;
    // Only a taken combination is reported, with the Qt modifiers recorded at install; returning
    // true keeps the event from the rest of the program.
    for (const Taken& t : qAsConst(taken)) {
        if (t.nativeMods == nativeMods) {
            emit keyPress(Qt::Key_Print, t.mods);
            return true;
        }
    }
    return false;
}
