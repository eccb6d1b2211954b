// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/capturecli.h"

#include "app/appcomposition.h"
#include "app/instancechannel.h"
#include "app/languageswitcher.h"
#include "capture/capturecontroller.h"
#include "cli/capturecommand.h"
#include "cli/capturejobs.h"
#include "cli/standalonecapturehost.h"
#include "core/instancesocket.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

bool isHelp(const QString& arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

} // namespace

bool CaptureCli::isCommand(const QStringList& args)
{
    return !args.isEmpty() && (args.first() == QLatin1String("capture") || isHelp(args.first()));
}

void CaptureCli::print(int status, const QByteArray& output)
{
    // The output may come from the running copy: a terminal gets no control
    // characters from it; a file or a pipe gets the picture as it is.
    if (status == 2) {
        std::fprintf(stderr, "zorvane: %s\n",
                     InstanceSocket::terminalText(output.trimmed().toStdString()).c_str());
        return;
    }
    const std::string shown = isatty(STDOUT_FILENO)
                                  ? InstanceSocket::terminalText(output.toStdString())
                                  : output.toStdString();
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fflush(stdout);
}

int CaptureCli::handOver(const QStringList& args)
{
    LanguageSwitcher language;
    language.install();
    // Help asked for anywhere in a capture command is given, not refused
    // as an unknown option.
    if (std::any_of(args.cbegin(), args.cend(), isHelp)) {
        std::fputs(CaptureCommand::helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    const CaptureCommand command = CaptureCommand::parse(args.mid(1), QDir::currentPath());
    if (!command.isValid()) {
        print(2, command.error.toUtf8());
        return 2;
    }
    QByteArray output;
    const int status = InstanceChannel::sendJob(command.toArguments(), &output);
    if (status < 0)
        return -1;
    print(status, output);
    return status;
}

int CaptureCli::runHere(const QStringList& args, AppComposition** composition)
{
    const CaptureCommand command = CaptureCommand::parse(args.mid(1), QDir::currentPath());
    if (command.leavesWindows() || command.upload) {
        // The picture goes to the program's windows or the cloud: the
        // program starts, and stays when it shows the picture.
        *composition = new AppComposition;
        const bool stays = command.leavesWindows();
        (*composition)->jobs()->run(command, [stays](int status, const QByteArray& output) {
            print(status, output);
            if (!stays || status != 0)
                QMetaObject::invokeMethod(
                    qApp, [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
        });
        return -1;
    }
    LanguageSwitcher language;
    language.install();
    int result = -1;
    QEventLoop loop;
    const auto done = [&result, &loop](int status, const QByteArray& output) {
        print(status, output);
        result = status;
        loop.quit();
    };
    StandaloneCaptureHost host;
    CaptureController capture(&host);
    // Why a scrolling capture ended early goes beside its picture.
    QObject::connect(&capture, &CaptureController::captureNote, [](const QString& note) {
        std::fprintf(stderr, "zorvane: %s\n",
                     InstanceSocket::terminalText(note.toStdString()).c_str());
    });
    CaptureJobs jobs(&capture);
    jobs.run(command, done);
    if (result < 0)
        loop.exec();
    return result;
}
