// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct CommandResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// One zorvane-cloud server on 127.0.0.1 with a free port and its own
// temporary data directory, for the length of a test.
class CloudServerProcess {
public:
    CloudServerProcess();
    ~CloudServerProcess();

    // Starts `serve`; extra arguments follow the defaults. The data directory
    // stays the same across restarts.
    bool start(const QStringList& extra = {});
    void stop();  // SIGTERM, then wait
    void kill9(); // SIGKILL, then wait
    bool restart(const QStringList& extra = {});

    int port() const { return port_; }
    qint64 pid() const;
    QString baseUrl() const;
    QString dataDir() const { return dir_.path() + "/data"; }
    QString stderrText() const;

    // Runs another zorvane-cloud command on the same data directory.
    CommandResult command(const QStringList& args) const;

    // From /proc: current and peak resident set size in KiB.
    qint64 rssKb() const;
    qint64 peakRssKb() const;
    // Starts a new peak measurement (Linux clear_refs).
    bool resetPeakRss() const;

private:
    qint64 procStatus(const char* field) const;

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    mutable QString stderr_;
};
