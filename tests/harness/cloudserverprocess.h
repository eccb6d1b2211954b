// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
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

// One zorvane-cloud server on 127.0.0.1 with a free port, for the length of
// a test or a benchmark, started and stopped by its PID. Its data folder is
// a temporary one unless set; it stays the same across restarts.
class CloudServerProcess {
public:
    CloudServerProcess();
    ~CloudServerProcess();
    CloudServerProcess(const CloudServerProcess&) = delete;
    CloudServerProcess& operator=(const CloudServerProcess&) = delete;

    // The built zorvane-cloud unless set.
    void setProgram(const QString& program) { program_ = program; }
    QString program() const { return program_; }
    void setDataDir(const QString& dir) { dataDir_ = dir; }
    // The server's stderr goes to this file instead of being collected.
    void setStderrFile(const QString& path) { stderrFile_ = path; }

    // Starts `serve`; extra arguments follow the defaults. False (with
    // error()) when it does not come up.
    bool start(const QStringList& extra = {});
    bool start(const QString& program, const QString& dataDir)
    {
        setProgram(program);
        setDataDir(dataDir);
        return start();
    }
    void stop();  // SIGTERM, then wait
    void kill9(); // SIGKILL, then wait
    bool restart(const QStringList& extra = {});
    // Starts again on the port it had (a server that comes back).
    bool restartOnSamePort(const QStringList& extra = {});

    int port() const { return port_; }
    qint64 pid() const;
    QString baseUrl() const;
    QString dataDir() const;
    // How many uploaded files the server keeps in its data folder.
    int storedFileCount() const;
    // Its request log (requests.log), one object per request, oldest first;
    // with path, only the requests of that path.
    QList<QJsonObject> requests(const QString& path = QString()) const;
    // How many requests of path it logged; with status, only those it
    // answered so.
    int requestCount(const QString& path, int status = 0) const;
    // Signs in through the login API as the program does (the password is
    // sent as its salted digest) and returns the JSON answer; empty when none
    // came within 10 s.
    QJsonObject login(const QString& email, const QString& password, const QString& uuid) const;
    QString error() const { return error_; }
    QString stderrText() const;

    // Runs another zorvane-cloud command on the same data directory.
    CommandResult command(const QStringList& args) const;

    // Long polls the server holds ready for a command right now.
    int parkedPolls() const;
    bool waitForParkedPolls(int count, int timeoutMs = 10000) const;

    // From /proc: current and peak resident set size in KiB.
    qint64 rssKb() const;
    qint64 peakRssKb() const;
    // Starts a new peak measurement (Linux clear_refs).
    bool resetPeakRss() const;
    // A number field of /proc/PID/status ("Threads:"), -1 when unknown.
    qint64 procStatus(const char* field) const;

private:
    QTemporaryDir dir_;
    QString program_;
    QString dataDir_;
    QString stderrFile_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    int listenPort_ = 0; // 0: a free one
    QString error_;
    mutable QString stderr_;
};
