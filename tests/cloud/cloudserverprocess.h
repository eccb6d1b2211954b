// SPDX-License-Identifier: GPL-3.0-or-later
// A zorvane-cloud server on loopback with a data folder of its own, started
// and stopped by this process (by its PID, through QProcess).
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

class CloudServerProcess {
public:
    CloudServerProcess() = default;
    CloudServerProcess(const CloudServerProcess&) = delete;
    CloudServerProcess& operator=(const CloudServerProcess&) = delete;
    ~CloudServerProcess() { stop(); }

    // Starts `program serve` on a free loopback port; false (with error())
    // when it does not come up.
    bool start(const QString& program, const QString& dataDir, int timeoutMs = 15000)
    {
        if (!QFileInfo(program).isExecutable()) {
            failure = program + QStringLiteral(" is not built");
            return false;
        }
        QDir().mkpath(dataDir);
        process.setProgram(program);
        process.setArguments({"serve", "--listen", "127.0.0.1:0", "--data", dataDir});
        process.start();
        if (!process.waitForStarted(timeoutMs)) {
            failure = process.errorString();
            return false;
        }
        // It prints "listening on http://127.0.0.1:PORT/" once it accepts.
        static const QRegularExpression listening("listening on (http://[^\\s]+/)");
        QByteArray out;
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            process.waitForReadyRead(100);
            out += process.readAllStandardOutput();
            const auto m = listening.match(QString::fromUtf8(out));
            if (m.hasMatch()) {
                base = m.captured(1);
                return true;
            }
            if (process.state() == QProcess::NotRunning)
                break;
        }
        failure = QStringLiteral("no listening line; output: ") + QString::fromUtf8(out) +
                  QString::fromUtf8(process.readAllStandardError());
        stop();
        return false;
    }

    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate(); // SIGTERM to our own child only
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(2000);
        }
    }

    QString baseUrl() const { return base; }
    QString error() const { return failure; }
    qint64 pid() const { return process.processId(); }

private:
    QProcess process;
    QString base;
    QString failure;
};
