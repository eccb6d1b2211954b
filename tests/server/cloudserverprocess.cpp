// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloudserverprocess.h"

#include <QFile>
#include <QRegularExpression>

#include <signal.h>

CloudServerProcess::CloudServerProcess() = default;

CloudServerProcess::~CloudServerProcess()
{
    stop();
}

// Each call makes a fresh QProcess on the same dataDir. Port 0 lets the server choose a free port,
// which it reports on its first stdout line. start fails if no line arrives within 10 s of a read
// or if the line does not match.
bool CloudServerProcess::start(const QStringList& extra)
{
    process_ = std::make_unique<QProcess>();
    QStringList args = {"serve", "--listen", "127.0.0.1:0", "--data", dataDir()};
    args += extra;
    process_->start(QStringLiteral(ZORVANE_CLOUD_BIN), args);
    if (!process_->waitForStarted(5000))
        return false;
    // The first line names the port: "listening on http://127.0.0.1:PORT/".
    QByteArray line;
    while (!line.contains('\n')) {
        if (!process_->waitForReadyRead(10000))
            return false;
        line += process_->readAllStandardOutput();
    }
    const auto m = QRegularExpression("^listening on http://127\\.0\\.0\\.1:(\\d+)/\n")
                       .match(QString::fromUtf8(line));
    if (!m.hasMatch())
        return false;
    port_ = m.captured(1).toInt();
    return port_ > 0;
}

void CloudServerProcess::stop()
{
    if (!process_ || process_->state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(process_->processId()), SIGTERM);
    if (!process_->waitForFinished(10000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
    stderr_ += QString::fromUtf8(process_->readAllStandardError());
}

// Unlike stop, this collects no stderr.
void CloudServerProcess::kill9()
{
    if (!process_ || process_->state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(process_->processId()), SIGKILL);
    process_->waitForFinished(5000);
}

bool CloudServerProcess::restart(const QStringList& extra)
{
    stop();
    return start(extra);
}

qint64 CloudServerProcess::pid() const
{
    return process_ ? process_->processId() : 0;
}

QString CloudServerProcess::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port_);
}

QString CloudServerProcess::stderrText() const
{
    // Output keeps being appended to stderr_, so text from earlier runs survives restarts and
    // repeated calls.
    if (process_)
        stderr_ += QString::fromUtf8(process_->readAllStandardError());
    return stderr_;
}

CommandResult CloudServerProcess::command(const QStringList& args) const
{
    QProcess p;
    QStringList all = args;
    all << "--data" << dataDir();
    p.start(QStringLiteral(ZORVANE_CLOUD_BIN), all);
    CommandResult r;
    if (!p.waitForFinished(30000))
        return r;
    // A crash or a signal gives -1, and so does a run over 30 s, which returns the default result.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Parses a line such as "VmRSS:    12345 kB" to 12345. Returns -1 when the file cannot be opened
// (for example pid 0) or the field is missing.
qint64 CloudServerProcess::procStatus(const char* field) const
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid()));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLongLong();
    return -1;
}

qint64 CloudServerProcess::rssKb() const
{
    return procStatus("VmRSS:");
}

qint64 CloudServerProcess::peakRssKb() const
{
    return procStatus("VmHWM:");
}

bool CloudServerProcess::resetPeakRss() const
{
    QFile f(QStringLiteral("/proc/%1/clear_refs").arg(pid()));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}
