// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

class AppComposition;

// "zorvane capture ..." and "zorvane --help" as run from a shell.
namespace CaptureCli {

// The arguments name a command-line job (capture or help).
bool isCommand(const QStringList& args);
// Before any window system is touched: prints the help, refuses bad
// arguments, or hands a capture to the running copy and waits for it.
// Returns the exit status, or -1 when the capture is to be done here.
int handOver(const QStringList& args);
// Does the capture in this process; the program stays in the tray
// afterwards only when the picture went to a window or the clipboard.
// Returns the exit status, or -1 when the program goes on running.
int runHere(const QStringList& args, AppComposition** composition);
// Writes what a job printed: output for status 0, the error line for 2.
void print(int status, const QByteArray& output);

} // namespace CaptureCli
