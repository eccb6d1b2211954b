// SPDX-License-Identifier: GPL-3.0-or-later
// A recording survives the death of the program. The real program records
// the desktop for about three seconds and is killed with SIGKILL, alone (its
// ffmpeg must then end instead of recording on for good) or together with
// its ffmpeg (nothing closes the file): what is left plays up to about the
// moment of the kill. At the next start the recording is finished into an
// ordinary file (a GIF is made from its lossless grab) and offered in a
// recorder as after a stop. An MP4 with sound keeps its sound through all
// this.
#include "desktoppattern.h"
#include "e2esession.h"
#include "privatesoundserver.h"
#include "soundanalysis.h"
#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

struct Probe {
    double duration = 0;
    int frames = 0;
};

// What ffprobe makes of path: its length and the frames that decode. A
// Matroska stream cut off carries no length: its last packet's end is.
Probe probe(const QString& path)
{
    const QString out = E2eSession::run(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
         QStringLiteral("-show_entries"),
         QStringLiteral("format=duration:stream=nb_read_frames:packet=pts_time,duration_time"),
         QStringLiteral("-of"), QStringLiteral("json"), path});
    const QJsonObject json = QJsonDocument::fromJson(out.toUtf8()).object();
    Probe p;
    p.duration = json.value("format").toObject().value("duration").toString().toDouble();
    if (p.duration <= 0) {
        for (const QJsonValue& packet : json.value("packets").toArray()) {
            const QJsonObject o = packet.toObject();
            p.duration = qMax(p.duration, o.value("pts_time").toString().toDouble() +
                                              o.value("duration_time").toString().toDouble());
        }
    }
    p.frames =
        json.value("streams").toArray().at(0).toObject().value("nb_read_frames").toString().toInt();
    return p;
}

// The recording folders in the temporary directory we share with the program.
QStringList recordingFolders()
{
    QStringList found;
    QDir tmp(QDir::tempPath());
    for (const QString& name :
         tmp.entryList({QStringLiteral("zorvane-video-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        found << tmp.filePath(name);
    return found;
}

// The one file named pattern in the one folder, once something is in it.
QString recordingFile(const QString& pattern)
{
    const QStringList folders = recordingFolders();
    if (folders.size() != 1)
        return QString();
    const QStringList files = QDir(folders.first()).entryList({pattern}, QDir::Files);
    if (files.size() != 1)
        return QString();
    const QString path = folders.first() + QLatin1Char('/') + files.first();
    return QFileInfo(path).size() > 0 ? path : QString();
}

// The children of pid named name.
QList<pid_t> childProcesses(qint64 pid, const QString& name)
{
    QList<pid_t> found;
    QFile list(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!list.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray& child : list.readAll().split(' ')) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child.trimmed())));
        if (!child.trimmed().isEmpty() && comm.open(QIODevice::ReadOnly) &&
            comm.readAll().trimmed() == name.toLatin1())
            found << pid_t(child.trimmed().toInt());
    }
    return found;
}

// The process has ended (a zombie nobody reaps counts as ended).
bool ended(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

class RecordingRecovery : public QObject {
    Q_OBJECT

    std::unique_ptr<E2eSession> s;
    std::unique_ptr<PrivateSoundServer> sound;

    bool start(const QString& format, bool withSound)
    {
        s = std::make_unique<E2eSession>();
        s->writeSettings({{QStringLiteral("token"), QStringLiteral("e2e-token")},
                          {QStringLiteral("user_id"), QStringLiteral("1")},
                          {QStringLiteral("videoFormat"), format},
                          {QStringLiteral("video_audio"),
                           withSound ? QStringLiteral("desktop") : QStringLiteral("none")}});
        return s->startApp();
    }

    // A sound server of the test's own playing a 1 kHz tone, which the
    // program started after this hears.
    bool startSound()
    {
        sound = std::make_unique<PrivateSoundServer>();
        if (!sound->start() ||
            !sound->addSink(QStringLiteral("e2e_speakers"), QStringLiteral("Speakers"), true) ||
            !sound->playTone(QStringLiteral("e2e_speakers"), 1000))
            return false;
        // Named by its socket: the program keeps the runtime folder and the
        // session bus of the display's session.
        qputenv("PULSE_SERVER", "unix:" +
                                    QFile::encodeName(sound->environment().value(
                                        QStringLiteral("XDG_RUNTIME_DIR"))) +
                                    "/pulse/native");
        return true;
    }

private slots:
    void init()
    {
        for (const QString& folder : recordingFolders())
            QDir(folder).removeRecursively();
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
    }

    void cleanup()
    {
        if (QTest::currentTestFailed() && s)
            s->saveArtifacts();
        s.reset();
        sound.reset();
        qunsetenv("PULSE_SERVER");
    }

    void killedRecordingPlaysAndComesBack_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("ffmpegKilledToo");
        QTest::addColumn<bool>("withSound");
        QTest::newRow("mp4, program killed") << "mp4" << false << false;
        QTest::newRow("mp4, program and ffmpeg killed") << "mp4" << true << false;
        QTest::newRow("mp4 with sound, program and ffmpeg killed") << "mp4" << true << true;
        QTest::newRow("gif, program and ffmpeg killed") << "gif" << true << false;
    }

    void killedRecordingPlaysAndComesBack()
    {
        QFETCH(QString, format);
        QFETCH(bool, ffmpegKilledToo);
        QFETCH(bool, withSound);
        if (withSound)
            QVERIFY2(startSound(), qPrintable(sound->error()));
        QVERIFY(start(format, withSound));
        // "&Capture Video" is the third entry whose mnemonic is C.
        QVERIFY(s->chooseFromTrayMenu({QStringLiteral("c"), QStringLiteral("c"),
                                       QStringLiteral("c"), QStringLiteral("Return")}));
        const AppWindow toolbar = s->waitForWindow(QStringLiteral("Video Recorder"));
        QVERIFY(!toolbar.isNull());
        s->click(toolbar.geometry.topLeft() + QPoint(30, toolbar.geometry.height() / 2));
        QElapsedTimer recording;
        recording.start();
        // A GIF is grabbed without loss into a Matroska stream and made at
        // the end.
        const QString pattern = QStringLiteral("videostream*.") + format;
        const QString grab =
            format == QLatin1String("gif") ? QStringLiteral("stream.mkv") : pattern;
        QString file;
        QVERIFY(TestEnv::waitFor([&] { return !(file = recordingFile(grab)).isEmpty(); }, 15000));
        const qint64 appPid = s->app().processId();
        const QList<pid_t> ffmpeg = childProcesses(appPid, QStringLiteral("ffmpeg"));
        QCOMPARE(ffmpeg.size(), 1);
        // A user lets it run for about 3 s of video. ffmpeg may write later
        // than it grabs on a busy machine: the file is read until it holds
        // that much. It grows in pieces of about half a second, never in
        // seconds at once that a kill would lose.
        double seen = 0;
        double largestStep = 0;
        QVERIFY(TestEnv::waitFor(
            [&] {
                QThread::msleep(250);
                const double now = probe(file).duration;
                largestStep = qMax(largestStep, now - seen);
                seen = now;
                return now >= 3.0;
            },
            60000));
        QVERIFY2(largestStep <= 2.0, qPrintable(QString::number(largestStep)));

        if (ffmpegKilledToo) {
            // Both die at once: nobody closes the file.
            ::kill(pid_t(appPid), SIGSTOP);
            ::kill(ffmpeg.first(), SIGKILL);
            QVERIFY(TestEnv::waitFor([&] { return ended(ffmpeg.first()); }));
        }
        s->app().kill();
        QVERIFY(s->app().waitForFinished(10000));
        // ffmpeg does not go on recording under init.
        QVERIFY(TestEnv::waitFor([&] { return ended(ffmpeg.first()); }, 10000));
        QVERIFY(QFile::exists(QFileInfo(file).path() + QStringLiteral("/unfinished")));

        const Probe left = probe(file);
        qInfo("left by the kill: %.2f s, %d frames", left.duration, left.frames);
        // What was written before the kill stays, give or take the last
        // half-second fragment; nothing longer than the time it ran.
        QVERIFY2(left.duration >= 2.5 && left.duration <= recording.elapsed() / 1000.0 + 0.5,
                 qPrintable(QString::number(left.duration)));
        QVERIFY(left.frames >= int(left.duration * 25 * 0.8));

        // The next start finishes it and offers it in a recorder.
        QVERIFY(s->startApp());
        QVERIFY(!s->waitForWindow(QStringLiteral("Video Recorder")).isNull());
        QVERIFY(TestEnv::waitFor(
            [&] { return !QFile::exists(QFileInfo(file).path() + QStringLiteral("/unfinished")); },
            60000));
        const QString made = recordingFile(pattern);
        QVERIFY(!made.isEmpty());
        if (format == QLatin1String("mp4"))
            QCOMPARE(made, file);
        else
            QVERIFY(!QFile::exists(file));
        const Probe finished = probe(made);
        qInfo("finished: %.2f s, %d frames", finished.duration, finished.frames);
        QVERIFY(qAbs(finished.duration - left.duration) < 0.3);
        QCOMPARE(finished.frames, left.frames);
        QFile f(made);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (format == QLatin1String("mp4"))
            // An ordinary MP4: one index, no fragments.
            QVERIFY(!bytes.contains("moof"));
        else
            QCOMPARE(bytes.right(1), QByteArray(";"));
        // The tone is in the finished recording, from its first half-second
        // on.
        if (withSound) {
            const double tone =
                SoundAnalysis::medianToneAmplitude(SoundAnalysis::decode(made), 8000, 1000, 4000);
            qInfo("1 kHz in the finished recording: %.0f", tone);
            QVERIFY(tone > 2000);
        }

        // Quitting takes the offered recording along like any other.
        QVERIFY(s->chooseFromTrayMenu({QStringLiteral("q")}));
        QVERIFY(s->waitForAppExit(20000));
        QVERIFY(recordingFolders().isEmpty());
    }
};

QTEST_MAIN(RecordingRecovery)
#include "tst_e2e_recording_recovery.moc"
