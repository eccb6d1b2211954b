// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/qxtglobalshortcut.h"

#include "capture/qxtglobalshortcutprivate.h"

QxtGlobalShortcut::QxtGlobalShortcut(QObject* parent)
    : QObject(parent), d(new QxtGlobalShortcutPrivate(this))
{
}

QxtGlobalShortcut::QxtGlobalShortcut(const QKeySequence& shortcut, QObject* parent)
    : QxtGlobalShortcut(parent)
{
    setShortcut(shortcut);
}

QxtGlobalShortcut::~QxtGlobalShortcut()
{
    // The native grabs are released while the private part still holds them; deleting it
    // afterwards also removes or hands over the native event filter if this was the installed one.
    if (d->key != 0)
        d->unsetShortcut();
    delete d;
}

QKeySequence QxtGlobalShortcut::shortcut() const
{
    return d->sequence();
}

bool QxtGlobalShortcut::setShortcut(const QKeySequence& shortcut)
{
    // The old native combinations are released first. unsetShortcut also resets key and mods, so
    // the new registration starts from nothing held.
    if (d->key != 0)
        d->unsetShortcut();
    return d->setShortcut(shortcut);
}

bool QxtGlobalShortcut::isRegistered() const
{
    return d->isRegistered();
}

bool QxtGlobalShortcut::isEnabled() const
{
    return d->enabled;
}

void QxtGlobalShortcut::setEnabled(bool enabled)
{
    d->enabled = enabled;
}

// The key stays grabbed while disabled; dispatchHotkey only skips emitting activated for a
// disabled shortcut.
void QxtGlobalShortcut::setDisabled(bool disabled)
{
    d->enabled = !disabled;
}
