// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Figures a process reports in /proc/<pid>/status, for tests and benchmarks.
namespace ProcStatus {
// The value of field (e.g. "VmRSS:", "VmHWM:") in kB for process pid, or of
// this process when pid is 0; -1 when it cannot be read.
qint64 kb(const char* field, qint64 pid = 0);
} // namespace ProcStatus
