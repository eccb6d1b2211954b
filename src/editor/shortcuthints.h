// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Every button under root whose key is not yet named in its tooltip gets
// it appended, "(Ctrl+E)", in the user's keyboard notation. Run again after
// every re-translation, once the tooltips are set.
namespace ShortcutHints {
void complete(QWidget* root);
}
