// SPDX-License-Identifier: GPL-3.0-or-later
#include "xvfbdisplay.h"

#include "testenv.h"

#include <QDeadlineTimer>

XvfbDisplay::~XvfbDisplay()
{
    stop();
}

// Returns false, with name() still empty, when Xvfb does not start or prints no number within 10
// s.
bool XvfbDisplay::start(const QString& size)
{
    // -displayfd 1: the server picks a free number and prints it when ready.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                   QStringLiteral("0"), size});
    if (!process.waitForStarted(5000))
        return false;
    QByteArray out;
    const QDeadlineTimer deadline(10000);
    // Reads in 100 ms steps until a whole line has arrived, the deadline passes, or the server has
    // exited.
    while (!out.contains('\n') && !deadline.hasExpired() && process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
    }
    bool ok = false;
    // trimmed() drops the newline. Empty or partial output fails toInt, and the server is then
    // stopped.
    const int number = out.trimmed().toInt(&ok);
    if (!ok) {
        stop();
        return false;
    }
    display = QStringLiteral(":%1").arg(number);
    return true;
}

void XvfbDisplay::stop()
{
    TestEnv::stopProcess(process);
    // Clearing the name makes name() read empty again after stop, including from the destructor.
    display.clear();
}
