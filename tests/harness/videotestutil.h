// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/dialogs.h"
#include "testenv.h"
#include "video/ffmpegcommand.h"
#include "video/videorecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// Helpers for the recorder tests: the user's mouse through xdotool, small
// programs standing in for ffmpeg, and ffprobe's view of a recording.
namespace VideoTest {

inline bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr,
                int timeoutMs = 30000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs))
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Press, several small moves with pauses, release: as a person drags. The
// event loop runs meanwhile, so the recorder sees every step.
inline bool drag(QPoint from, QPoint to, int steps = 8)
{
    QStringList args{"mousemove",
                     QString::number(from.x()),
                     QString::number(from.y()),
                     "sleep",
                     "0.05",
                     "mousedown",
                     "1"};
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        args << "sleep"
             << "0.02"
             << "mousemove" << QString::number(p.x()) << QString::number(p.y());
    }
    args << "sleep"
         << "0.1"
         << "mouseup"
         << "1";
    QProcess p;
    p.start("xdotool", args);
    const bool ok = TestEnv::waitFor([&] { return p.state() == QProcess::NotRunning; }, 15000);
    // Let the last motion and the release arrive.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    return ok && p.exitCode() == 0;
}

inline bool click(QPoint at)
{
    return run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep",
                           "0.05", "click", "1"});
}

// Writes an executable script (mode 0755 unless executable is false).
inline bool writeScript(const QString& path, const QByteArray& text, bool executable = true)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return false;
    f.close();
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        perms |= QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    return f.setPermissions(perms);
}

// A folder that stands in for the executable's folder, with palette.png and
// the given ffmpeg script (none when empty).
inline QString programDir(const QString& name, const QByteArray& ffmpegScript,
                          bool executable = true)
{
    const QString dir = TestEnv::root() + "/prog-" + name;
    QDir().mkpath(dir);
    QFile::remove(dir + "/ffmpeg");
    QFile::copy(QCoreApplication::applicationDirPath() + "/palette.png", dir + "/palette.png");
    if (!ffmpegScript.isEmpty())
        writeScript(dir + "/ffmpeg", ffmpegScript, executable);
    FfmpegCommand::setProgramDir(dir);
    return dir;
}

// An ffmpeg that adds its arguments (one a line, then a line "--") to
// dir/args.log and then runs the real one.
inline QByteArray loggingFfmpeg(const QString& dir)
{
    const QString real = QStandardPaths::findExecutable("ffmpeg");
    return "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo --; } >> '" +
           dir.toUtf8() + "/args.log'\nexec '" + real.toUtf8() + "' \"$@\"\n";
}

// The argument lists loggingFfmpeg logged in dir, first call first.
inline QList<QStringList> loggedCalls(const QString& dir)
{
    QFile log(dir + "/args.log");
    QList<QStringList> calls;
    if (!log.open(QIODevice::ReadOnly))
        return calls;
    QStringList call;
    for (const QString& line : QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts)) {
        if (line == QLatin1String("--")) {
            calls << call;
            call.clear();
        } else {
            call << line;
        }
    }
    return calls;
}

// An ffmpeg that records nothing and ends when it reads "q".
inline QByteArray idleFfmpeg()
{
    return "#!/bin/sh\nhead -c1 >/dev/null\n";
}

// ffprobe's JSON for the first video stream and the format of path.
inline QJsonObject probe(const QString& path)
{
    QByteArray out;
    run("ffprobe",
        {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
         "stream=codec_name,pix_fmt,width,height,nb_read_frames:format=duration", "-of", "json",
         path},
        &out);
    const QJsonObject all = QJsonDocument::fromJson(out).object();
    QJsonObject stream = all.value("streams").toArray().at(0).toObject();
    stream.insert("duration", all.value("format").toObject().value("duration"));
    return stream;
}

// Waits until the recorder has finished (preview shown or back to idle).
inline bool waitForEnd(VideoRecord& recorder, int timeoutMs = 20000)
{
    return TestEnv::waitFor(
        [&] {
            return !recorder.isRecording() && recorder.findChild<QProcess*>() &&
                   recorder.findChild<QProcess*>()->state() == QProcess::NotRunning;
        },
        timeoutMs);
}

} // namespace VideoTest
