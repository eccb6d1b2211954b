// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recorderprocess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

RecorderProcess::RecorderProcess(QObject* parent, int deathSignal)
    : QProcess(parent), deathSignal(deathSignal), parentPid(::getpid())
{
}

void RecorderProcess::endQuietly()
{
    if (state() == QProcess::NotRunning)
        return;
    blockSignals(true);
    kill();
    waitForFinished(5000);
    blockSignals(false);
}

void RecorderProcess::setupChildProcess()
{
    // Runs in the child, between fork and exec: only async-signal-safe calls.
    ::prctl(PR_SET_PDEATHSIG, deathSignal);
    // The program died before the line above took effect.
    if (::getppid() != parentPid)
        ::_exit(1);
    for (const int fd : qAsConst(inherited))
        ::fcntl(fd, F_SETFD, 0);
}
