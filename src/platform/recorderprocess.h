// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QVector>

#include <csignal>
#include <sys/types.h>

// A child process of a recorder (ffmpeg, gst-launch-1.0). It is sent
// deathSignal when the program dies, however the program ends, instead of
// grabbing on under init for good, and it inherits the descriptors listed
// in inherited (a recording's unfinished mark, a PipeWire remote), which
// are closed on exec in the program.
class RecorderProcess : public QProcess {
public:
    explicit RecorderProcess(QObject* parent = nullptr, int deathSignal = SIGTERM);

    QVector<int> inherited;

    // Kills the process, if it runs, without a word from its signals, and
    // waits (at most 5 s) for it to be gone.
    void endQuietly();

protected:
    void setupChildProcess() override;

private:
    int deathSignal;
    // This program, as the child is to find it as its parent.
    pid_t parentPid;
};
