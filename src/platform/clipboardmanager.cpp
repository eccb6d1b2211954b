// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clipboardmanager.h"

#include "platform/platform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QX11Info>

#include <X11/Xlib.h>

// Any session that either check does not take for X11 gets true without a query; on X11 the server
// is asked whether some client owns the CLIPBOARD_MANAGER selection, and no owner means false.
bool ClipboardManager::keepsClipboard()
{
    if (!Platform::isX11() || !QX11Info::isPlatformX11())
        return true;
    Display* display = QX11Info::display();
    const Atom manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
    return XGetSelectionOwner(display, manager) != None;
}

bool ClipboardManager::pictureCopied()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A picture that another program copied does not count: only content this program put there
    // and still owns.
    if (!clipboard->ownsClipboard())
        return false;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    // Either a decoded image or raw PNG data counts as a picture; null mime data gives false.
    return data && (data->hasImage() || data->hasFormat(QStringLiteral("image/png")));
}
