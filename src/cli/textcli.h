// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// "zorvane text [--lang CODES] FILE|-": prints the codes and the text read
// from a picture file or standard input. Exit status 0 done, 2 error (no
// language data, an unreadable picture), with one line on standard error.
namespace TextCli {

bool isCommand(const QStringList& args);
// Runs in a core application, without a window system.
int run(const QStringList& args);
QString helpText();

} // namespace TextCli
