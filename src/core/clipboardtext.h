// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Text the program puts on the clipboard by itself (a link, a text read from
// a picture), also while it shows no window. A Wayland client without a
// shown surface offers a selection that nobody can read, so there a
// pixel-sized window that takes no focus is shown for the moment of the
// hand-over.
namespace ClipboardText {

void set(const QString& text);

} // namespace ClipboardText
