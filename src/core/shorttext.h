// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Text from outside (a server's reply or pushed message) made fit for a
// message box, whatever its size: at most maxChars characters in at most
// maxLines lines of at most lineChars characters (longer lines are broken);
// where something was left out, "…" ends it. Only what is kept is read.
namespace ShortText {
constexpr int maxChars = 3000;
constexpr int maxLines = 60;
constexpr int lineChars = 100;

QString forMessageBox(const QString& text);
// The same with other bounds.
QString cut(const QString& text, int maxChars, int maxLines, int lineChars);
} // namespace ShortText
