// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/soundserver.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

// pactl's JSON answer to args; null with error set when there is none.
QJsonDocument ask(const QStringList& args, QString* error)
{
    // On every failure a null document is returned, whose array() and object() are empty, so
    // callers can read it unchecked and rely on error having been set.
    const QString pactl = SoundServer::program();
    if (pactl.isEmpty()) {
        *error = QCoreApplication::translate(
            "SoundServer", "Can't find pactl (package pulseaudio-utils), recording sound is not "
                           "possible.");
        return {};
    }
    QProcess process;
    // The format option goes before args: asking for {"info"} runs "pactl -f json info", so every
    // answer is read as JSON.
    process.start(pactl, QStringList{QStringLiteral("-f"), QStringLiteral("json")} + args);
    // A server that is gone refuses at once; one that hangs is given up.
    if (!process.waitForFinished(5000)) {
        // Killing a hung pactl makes it end abnormally, so the check below reports it like a
        // server that refused; the extra second lets the kill be reaped.
        process.kill();
        process.waitForFinished(1000);
    }
    // Output is read even after a kill; an empty or cut-off answer parses to a null document and
    // fails below.
    const QJsonDocument answer = QJsonDocument::fromJson(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        answer.isNull()) {
        // The server's own message goes only to the debug log; the user gets one sentence for all
        // three failures.
        qDebug().noquote() << "pactl" << args << "failed:" << process.readAllStandardError();
        *error = QCoreApplication::translate(
            "SoundServer", "No sound server answers, so the recording can't have sound. Start the "
                           "desktop's sound service, or choose no sound under Settings → Video.");
        return {};
    }
    return answer;
}

} // namespace

QString SoundServer::program()
{
    return QStandardPaths::findExecutable(QStringLiteral("pactl"));
}

QVector<SoundServer::Source> SoundServer::microphones(QString* error)
{
    QVector<Source> found;
    // When ask fails, the loop sees an empty array and nothing is found.
    const QJsonDocument list = ask({QStringLiteral("list"), QStringLiteral("sources")}, error);
    for (const QJsonValue& value : list.array()) {
        const QJsonObject source = value.toObject();
        // A monitor has the name of its sink; a microphone "n/a" or none.
        const QString monitorOf = source.value(QLatin1String("monitor_source")).toString();
        if (!monitorOf.isEmpty() && monitorOf != QLatin1String("n/a"))
            continue;
        // Sources keep the server's order; a missing description reads as an empty string.
        found.append({source.value(QLatin1String("name")).toString(),
                      source.value(QLatin1String("description")).toString()});
    }
    return found;
}

QStringList SoundServer::sources(const QString& choice, const QString& microphone, QString* error)
{
    const bool desktop = choice == QLatin1String("desktop") || choice == QLatin1String("both");
    const bool mic = choice == QLatin1String("microphone") || choice == QLatin1String("both");
    // Any other choice, "none" included, asks nothing and leaves error untouched.
    if (!desktop && !mic)
        return {};
    // info is asked first: without a default sink and source nothing below can be chosen.
    const QJsonObject info = ask({QStringLiteral("info")}, error).object();
    if (info.isEmpty())
        return {};
    const QJsonArray all = ask({QStringLiteral("list"), QStringLiteral("sources")}, error).array();
    QStringList names;
    QString monitor;
    const QString sink = info.value(QLatin1String("default_sink_name")).toString();
    for (const QJsonValue& value : all) {
        const QJsonObject source = value.toObject();
        // Every source name is kept, monitors too, for the microphone check below.
        names << source.value(QLatin1String("name")).toString();
        // The monitor is the source whose monitor_source is the default sink's name; should
        // several match, the last one counts. An empty sink name matches none.
        if (!sink.isEmpty() && source.value(QLatin1String("monitor_source")).toString() == sink)
            monitor = names.last();
    }
    QStringList chosen;
    if (desktop) {
        if (monitor.isEmpty()) {
            *error = QCoreApplication::translate(
                "SoundServer", "The sound server has no output whose sound could be recorded.");
            return {};
        }
        // The desktop's monitor goes first, so "both" gives {monitor, microphone}.
        chosen << monitor;
    }
    if (mic) {
        // An empty microphone means the server's default: with default_source_name "mic.a" and
        // microphone "", "mic.a" is looked for among names.
        const QString name = microphone.isEmpty()
                                 ? info.value(QLatin1String("default_source_name")).toString()
                                 : microphone;
        if (!names.contains(name)) {
            *error = microphone.isEmpty()
                         ? QCoreApplication::translate("SoundServer",
                                                       "The sound server has no microphone.")
                         : QCoreApplication::translate(
                               "SoundServer",
                               "The microphone \"%1\" is not there any more. Connect it, or "
                               "choose another one under Settings → Video.")
                               .arg(microphone);
            return {};
        }
        chosen << name;
    }
    return chosen;
}
