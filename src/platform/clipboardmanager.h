// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the desktop keeps what the program copied once the program ends.
// On X11 that is the clipboard manager's job (the owner of the
// CLIPBOARD_MANAGER selection, to which the program's clipboard is handed on
// quit); elsewhere the window system is trusted to keep it.
namespace ClipboardManager {

bool keepsClipboard();
// The program owns the clipboard and what it holds is a picture.
bool pictureCopied();

} // namespace ClipboardManager
