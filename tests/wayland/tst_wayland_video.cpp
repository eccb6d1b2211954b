// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland recorder on a headless KWin session: the ScreenCast portal's
// handshake, the user's choice in the desktop's dialog (clicked through
// KWin's fake input), GStreamer recording the PipeWire stream into an MP4
// whose frames show what was on screen (read back with ffprobe and ffmpeg),
// and the restore token kept in the settings so the desktop asks once. A
// recorder in a process of its own (this program, started again) is killed
// mid-recording: what it recorded plays and is finished by the next one.
#include "waylandsession.h"

#include "privatesoundserver.h"
#include "soundanalysis.h"

#include "core/appsettings.h"
#include "platform/gstcommand.h"
#include "platform/portalscreencast.h"
#include "testenv.h"
#include "video/pipewirerecorder.h"
#include "video/unfinishedmark.h"

#include <QApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QWidget>
#include <QtTest>

#include <csignal>

Q_DECLARE_METATYPE(QMargins)

namespace {

// Four flat quarters: colours that survive H.264 and tell the parts apart.
const QRgb quarters[4] = {qRgb(220, 40, 40), qRgb(40, 200, 60), qRgb(40, 60, 220),
                          qRgb(230, 220, 40)};

class QuarterWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int w = width() / 2;
        const int h = height() / 2;
        for (int i = 0; i < 4; ++i)
            painter.fillRect((i % 2) * w, (i / 2) * h, w, h, QColor(quarters[i]));
    }
};

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 30 && qAbs(qGreen(a) - qGreen(b)) < 30 &&
           qAbs(qBlue(a) - qBlue(b)) < 30;
}

QString ffprobe(const QString& file, const QString& entries)
{
    return WaylandSession::run(QStringLiteral("ffprobe"),
                               {QStringLiteral("-v"), QStringLiteral("error"),
                                QStringLiteral("-count_frames"), QStringLiteral("-select_streams"),
                                QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                                QStringLiteral("stream=") + entries, QStringLiteral("-of"),
                                QStringLiteral("csv=p=0"), file})
        .trimmed();
}

// Waits until the file being recorded holds count frames: the pipeline
// plays well before the first frame is through on a loaded machine.
bool framesRecorded(const QString& file, int count)
{
    return TestEnv::waitFor(
        [&] { return ffprobe(file, QStringLiteral("nb_read_frames")).toInt() >= count; }, 60000);
}

// The top-level boxes of an MP4 file: a fragmented one has "moof"s.
QStringList mp4Boxes(const QString& file)
{
    QFile f(file);
    QStringList boxes;
    if (!f.open(QIODevice::ReadOnly))
        return boxes;
    while (!f.atEnd()) {
        const QByteArray head = f.read(8);
        if (head.size() < 8)
            break;
        quint64 size = qFromBigEndian<quint32>(head.constData());
        if (size == 1) {
            const QByteArray large = f.read(8);
            if (large.size() < 8)
                break;
            size = qFromBigEndian<quint64>(large.constData());
        }
        boxes << QString::fromLatin1(head.mid(4, 4));
        if (size < 8 || !f.seek(f.pos() - (size == 1 ? 16 : 8) + qint64(size)))
            break;
    }
    return boxes;
}

// The gst-launch-1.0 processes whose command line names folder.
// Waits until the screen shows a window of 640 or more pixels across on
// the black desktop; the screen is kept in the test's folder otherwise.
bool windowOnScreen()
{
    QImage shown;
    const bool on = TestEnv::waitFor(
        [&] {
            shown = WaylandSession::screenshot();
            if (shown.isNull())
                return false;
            QImage black(shown.size(), shown.format());
            black.fill(Qt::black);
            return WaylandSession::changedArea(black, shown).width() >= 640;
        },
        30000);
    if (!on)
        shown.save(QDir(TestEnv::root()).filePath(QStringLiteral("no-window.png")));
    return on;
}

QList<qint64> recordersIn(const QString& folder)
{
    QList<qint64> found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!pid.toLongLong() || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = cmdline.readAll();
        if (line.startsWith("gst-launch") || line.contains("/gst-launch")) {
            if (line.contains(QFile::encodeName(folder)))
                found << pid.toLongLong();
        }
    }
    return found;
}

// The recorder of a program that is to be killed: records a window of its
// own as format and says "recording <file>" once frames are recorded.
int recordUntilKilled(int argc, char** argv, const QString& format)
{
    QApplication app(argc, argv);
    QuarterWindow window;
    window.resize(640, 360);
    window.show();
    PipeWireRecorder recorder;
    recorder.setSources(PortalScreenCast::Window);
    QObject::connect(&recorder, &ScreenRecorder::started, [&] {
        std::printf("recording %s\n", qPrintable(recorder.filePath()));
        std::fflush(stdout);
    });
    QObject::connect(&recorder, &ScreenRecorder::failed, [](const QString& why) {
        std::printf("failed %s\n", qPrintable(why));
        std::fflush(stdout);
    });
    QString error;
    if (!recorder.start(format, QStringLiteral("25"), QRect(), &error)) {
        std::printf("failed %s\n", qPrintable(error));
        return 1;
    }
    return app.exec();
}

} // namespace

class WaylandVideo : public QObject {
    Q_OBJECT

private slots:
    void crop_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("stream");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QMargins>("crop");
        const QRect screen(0, 0, 1920, 1080);
        QTest::newRow("inside") << QRect(100, 50, 640, 480) << screen << 1.0
                                << QMargins(100, 50, 1180, 550);
        QTest::newRow("odd sides lose a column and a row")
            << QRect(10, 20, 301, 201) << screen << 1.0 << QMargins(10, 20, 1610, 860);
        QTest::newRow("second screen") << QRect(2020, 100, 400, 300) << QRect(1920, 0, 1280, 1024)
                                       << 1.0 << QMargins(100, 100, 780, 624);
        QTest::newRow("scale 2 keeps device pixels")
            << QRect(100, 50, 320, 240) << QRect(0, 0, 960, 540) << 2.0
            << QMargins(200, 100, 1080, 500);
        QTest::newRow("beyond the screen")
            << QRect(1800, 1000, 400, 300) << screen << 1.0 << QMargins(1800, 1000, 0, 0);
        QTest::newRow("a window's stream") << QRect(0, 0, 100, 100) << QRect() << 1.0 << QMargins();
    }

    void crop()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, stream);
        QFETCH(qreal, scale);
        QFETCH(QMargins, crop);
        QCOMPARE(GstCommand::crop(area, stream, scale), crop);
    }

    // The desktop asks which window to share; the recording shows it, and
    // the desktop's answer is kept for the next recording.
    void windowRecordingShowsTheWindow()
    {
        QVERIFY(PortalScreenCast::available());
        QuarterWindow window;
        window.resize(640, 360);
        window.show();
        QVERIFY(session.input({"move", "1919", "1079"}));
        QVERIFY(windowOnScreen());
        const QImage before = WaylandSession::screenshot();
        PipeWireRecorder recorder;
        recorder.setSources(PortalScreenCast::Window);
        QSignalSpy started(&recorder, &ScreenRecorder::started);
        QSignalSpy ended(&recorder, &ScreenRecorder::ended);
        QSignalSpy failed(&recorder, &ScreenRecorder::failed);
        QString error;
        QVERIFY2(recorder.start(QStringLiteral("mp4"), QStringLiteral("25"), QRect(), &error),
                 qPrintable(error));
        QVERIFY(session.approveShareDialog(before));
        // GStreamer's start is slow on a loaded or sanitized run.
        QVERIFY(TestEnv::waitFor([&] { return !started.isEmpty() || !failed.isEmpty(); }, 90000));
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
        QVERIFY(AppSettings::text(Keys::screenCastToken).startsWith(QStringLiteral("2:")));
        // Frames come while the window changes and are repeated while it
        // does not; two seconds after the first ones give some fifty more.
        QVERIFY(framesRecorded(recorder.filePath(), 1));
        QTest::qWait(2000);
        QVERIFY(recorder.stop());
        QVERIFY(ended.wait(30000));
        QVERIFY(recorder.wroteRecording());
        const QString file = recorder.filePath();
        const QStringList probe =
            ffprobe(file, QStringLiteral("width,height,nb_read_frames")).split(QLatin1Char(','));
        QCOMPARE(probe.size(), 3);
        QCOMPARE(probe.at(0).toInt(), 640);
        QCOMPARE(probe.at(1).toInt(), 360);
        QVERIFY2(probe.at(2).toInt() >= 10, qPrintable(probe.join(',')));
        // A frame from the middle shows the four quarters.
        const QString still = QDir(qEnvironmentVariable("ZORVANE_TEST_ROOT")).filePath("f.png");
        int code = -1;
        WaylandSession::run(QStringLiteral("ffmpeg"),
                            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"),
                             QStringLiteral("1"), QStringLiteral("-i"), file,
                             QStringLiteral("-frames:v"), QStringLiteral("1"), still},
                            &code);
        QCOMPARE(code, 0);
        const QImage frame = QImage(still).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(frame.size(), QSize(640, 360));
        for (int i = 0; i < 4; ++i) {
            const QPoint centre((i % 2) * 320 + 160, (i / 2) * 180 + 90);
            QVERIFY2(near(frame.pixel(centre), quarters[i]),
                     qPrintable(
                         QStringLiteral("quarter %1: %2").arg(i).arg(frame.pixel(centre), 0, 16)));
        }
        recorder.discard();
        QVERIFY(!QFileInfo::exists(file));

        // With the kept token the desktop does not ask again; a GIF goes
        // through ffmpeg's palette step.
        QSignalSpy startedAgain(&recorder, &ScreenRecorder::started);
        QVERIFY(recorder.start(QStringLiteral("gif"), QStringLiteral("15"), QRect(), &error));
        QVERIFY(startedAgain.wait(30000));
        // A GIF is made from the grab kept beside it.
        QVERIFY(framesRecorded(
            QDir(QFileInfo(recorder.filePath()).path()).filePath(QStringLiteral("stream.mkv")), 1));
        QTest::qWait(1000);
        QVERIFY(recorder.stop());
        QVERIFY(ended.wait(60000));
        QVERIFY(recorder.wroteRecording());
        QVERIFY(recorder.filePath().endsWith(QStringLiteral(".gif")));
        const QStringList gif =
            ffprobe(recorder.filePath(), QStringLiteral("codec_name,width,height,nb_read_frames"))
                .split(QLatin1Char(','));
        QCOMPARE(gif.size(), 4);
        QCOMPARE(gif.at(0), QStringLiteral("gif"));
        QCOMPARE(gif.at(1).toInt(), 640);
        QVERIFY2(gif.at(3).toInt() >= 5, qPrintable(gif.join(',')));
        // Only the GIF is left of the recording.
        QCOMPARE(QDir(QFileInfo(recorder.filePath()).path()).entryList(QDir::Files).size(), 1);
    }

    // With the desktop's sound chosen, the MP4 carries it beside the
    // picture from its start to its end: the tone played into the default
    // output (of a sound server of the test's own, reached through its
    // PulseAudio interface) is heard in it; with both, the microphone's
    // tone is mixed in at the same level. A microphone that is not there is
    // said before the desktop is asked anything.
    void recordingCarriesTheChosenSound()
    {
        PrivateSoundServer sound;
        QVERIFY2(sound.start(), qPrintable(sound.error()));
        QVERIFY2(
            sound.addSink(QStringLiteral("zv_speakers"), QStringLiteral("Test speakers"), true),
            qPrintable(sound.error()));
        QVERIFY(sound.addMicrophone(QStringLiteral("zv_mic"), QStringLiteral("Test microphone")));
        QVERIFY(sound.playTone(QStringLiteral("zv_speakers"), 1000));
        QVERIFY(sound.playTone(QStringLiteral("zv_mic_in"), 440));
        qputenv("PULSE_SERVER", sound.pulseAddress().toLocal8Bit());
        // Whatever happens, the cases after this one record without sound.
        const auto silent = qScopeGuard([] {
            AppSettings::setValue(Keys::videoAudio, QStringLiteral("none"));
            qunsetenv("PULSE_SERVER");
        });
        QuarterWindow window;
        window.resize(640, 360);
        window.show();
        QVERIFY(session.input({"move", "1919", "1079"}));
        QVERIFY(windowOnScreen());
        PipeWireRecorder recorder;
        recorder.setSources(PortalScreenCast::Window);
        QString error;
        AppSettings::setValue(Keys::videoAudio, QStringLiteral("microphone"));
        AppSettings::setValue(Keys::videoMicrophone, QStringLiteral("zv_unplugged"));
        QVERIFY(!recorder.start(QStringLiteral("mp4"), QStringLiteral("25"), QRect(), &error));
        QVERIFY2(error.contains(QStringLiteral("microphone")), qPrintable(error));

        AppSettings::setValue(Keys::videoMicrophone, QStringLiteral("zv_mic"));
        AppSettings::setValue(Keys::screenCastToken, QString());
        for (const QString& choice : {QStringLiteral("desktop"), QStringLiteral("both")}) {
            AppSettings::setValue(Keys::videoAudio, choice);
            const QImage before = WaylandSession::screenshot();
            QSignalSpy started(&recorder, &ScreenRecorder::started);
            QSignalSpy ended(&recorder, &ScreenRecorder::ended);
            QSignalSpy failed(&recorder, &ScreenRecorder::failed);
            error.clear();
            QVERIFY2(recorder.start(QStringLiteral("mp4"), QStringLiteral("25"), QRect(), &error),
                     qPrintable(error));
            // The desktop asks the first time only.
            if (choice == QLatin1String("desktop"))
                QVERIFY(session.approveShareDialog(before));
            QVERIFY(
                TestEnv::waitFor([&] { return !started.isEmpty() || !failed.isEmpty(); }, 90000));
            QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
            QVERIFY(framesRecorded(recorder.filePath(), 1));
            QTest::qWait(2500);
            QVERIFY(recorder.stop());
            QVERIFY(ended.wait(30000));
            QVERIFY(recorder.wroteRecording());
            const QString file = recorder.filePath();
            const QString streams = WaylandSession::run(
                QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_type,codec_name"), QStringLiteral("-of"),
                 QStringLiteral("csv=p=0"), file});
            QCOMPARE(streams.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                     QStringList({QStringLiteral("h264,video"), QStringLiteral("aac,audio")}));
            const QVector<qint16> samples = SoundAnalysis::decode(file);
            const double seconds = samples.size() / 8000.0;
            const double video =
                WaylandSession::run(QStringLiteral("ffprobe"),
                                    {QStringLiteral("-v"), QStringLiteral("error"),
                                     QStringLiteral("-show_entries"),
                                     QStringLiteral("format=duration"), QStringLiteral("-of"),
                                     QStringLiteral("csv=p=0"), file})
                    .trimmed()
                    .toDouble();
            // Judged after the first half-second, where the sound has begun.
            const double desktop = SoundAnalysis::medianToneAmplitude(samples, 8000, 1000, 4000);
            const double mic = SoundAnalysis::medianToneAmplitude(samples, 8000, 440, 4000);
            const double other = SoundAnalysis::medianToneAmplitude(samples, 8000, 700, 4000);
            qInfo("%s: %.2f s of sound in %.2f s; 1 kHz %.0f, 440 Hz %.0f, 700 Hz %.0f",
                  qPrintable(choice), seconds, video, desktop, mic, other);
            QVERIFY2(qAbs(seconds - video) < 0.3, qPrintable(QString::number(seconds)));
            QVERIFY(desktop > 2000);
            QVERIFY(choice == QLatin1String("both") ? mic > 2000 : mic < 300);
            if (choice == QLatin1String("both"))
                QVERIFY2(qMax(desktop, mic) / qMin(desktop, mic) < 1.5,
                         qPrintable(QStringLiteral("%1 / %2").arg(desktop).arg(mic)));
            QVERIFY(other < 300);
            recorder.discard();
        }
    }

    // Stopped while the desktop still asks, the recorder gives up at once
    // and leaves nothing behind.
    void stopWhileTheDesktopAsks()
    {
        QVERIFY(session.input({"move", "1919", "1079"}));
        const QImage before = WaylandSession::screenshot();
        PipeWireRecorder recorder;
        QSignalSpy ended(&recorder, &ScreenRecorder::ended);
        QSignalSpy started(&recorder, &ScreenRecorder::started);
        QString error;
        QVERIFY(recorder.start(QStringLiteral("mp4"), QStringLiteral("25"), QRect(0, 0, 640, 480),
                               &error));
        QVERIFY(TestEnv::waitFor(
            [&] {
                return WaylandSession::changedArea(before, WaylandSession::screenshot()).width() >
                       400;
            },
            30000));
        QVERIFY(recorder.isRunning());
        QVERIFY(recorder.stop());
        QVERIFY(ended.wait(5000));
        QVERIFY(!recorder.isRunning());
        QVERIFY(!recorder.wroteRecording());
        QVERIFY(started.isEmpty());
        recorder.discard();
        // The desktop takes its question back: the screen is as before.
        QVERIFY(TestEnv::waitFor([&] { return WaylandSession::screenshot() == before; }, 30000));
    }

    // The program dies while it records: the desktop's screen cast ends,
    // gst-launch ends, and the file holds what was recorded up to its last
    // fragment; a later recorder finishes it (an ordinary MP4, or the GIF
    // from the grab) and takes its mark.
    void killedRecordingIsKeptToItsLastFragment_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("mp4") << QStringLiteral("mp4");
        QTest::newRow("gif") << QStringLiteral("gif");
    }

    void killedRecordingIsKeptToItsLastFragment()
    {
        QFETCH(QString, format);
        QVERIFY(session.input({"move", "1919", "1079"}));
        // The desktop asks each time: its answer is not kept between rows.
        AppSettings::setValue(Keys::screenCastToken, QString());
        const QImage before = WaylandSession::screenshot();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WAYLAND_VIDEO_RECORD"), format);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted());
        QVERIFY(session.approveShareDialog(before));
        QByteArray said;
        QVERIFY2(TestEnv::waitFor(
                     [&] {
                         said += child.readAllStandardOutput();
                         return said.contains('\n') || child.state() == QProcess::NotRunning;
                     },
                     90000),
                 said.constData());
        QVERIFY2(said.startsWith("recording "), said.constData());
        const QString file = QString::fromLocal8Bit(said.mid(10).trimmed());
        const QString folder = QFileInfo(file).path();
        const QString grab = format == QLatin1String("gif")
                                 ? QDir(folder).filePath(QStringLiteral("stream.mkv"))
                                 : file;
        // Two seconds of frames are in the file (25 a second).
        QVERIFY2(TestEnv::waitFor(
                     [&] { return ffprobe(grab, QStringLiteral("nb_read_frames")).toInt() >= 50; },
                     60000),
                 qPrintable(ffprobe(grab, QStringLiteral("nb_read_frames"))));
        QCOMPARE(recordersIn(folder).size(), 1);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        QVERIFY(TestEnv::waitFor([&] { return recordersIn(folder).isEmpty(); }, 30000));
        QVERIFY2(ffprobe(grab, QStringLiteral("nb_read_frames")).toInt() >= 50,
                 qPrintable(ffprobe(grab, QStringLiteral("nb_read_frames"))));
        QVERIFY(UnfinishedMark::leftovers().contains(folder));

        PipeWireRecorder next;
        QSignalSpy ended(&next, &ScreenRecorder::ended);
        QVERIFY(next.adopt(folder));
        QVERIFY(next.isRunning());
        QVERIFY(ended.wait(120000));
        QVERIFY(next.wroteRecording());
        // A GIF not yet made takes a name of its own.
        const QString made = next.filePath();
        QCOMPARE(QFileInfo(made).path(), folder);
        QCOMPARE(QFileInfo(made).suffix(), format);
        const QStringList probe =
            ffprobe(made, QStringLiteral("codec_name,width,height,nb_read_frames"))
                .split(QLatin1Char(','));
        QCOMPARE(probe.size(), 4);
        QCOMPARE(probe.at(0),
                 format == QLatin1String("gif") ? QStringLiteral("gif") : QStringLiteral("h264"));
        QCOMPARE(probe.at(1).toInt(), 640);
        QVERIFY2(probe.at(3).toInt() >= (format == QLatin1String("gif") ? 20 : 50),
                 qPrintable(probe.join(',')));
        if (format == QLatin1String("mp4"))
            QVERIFY2(!mp4Boxes(made).contains(QStringLiteral("moof")),
                     qPrintable(mp4Boxes(made).join(' ')));
        // Finished: no later start takes it again.
        QVERIFY(!UnfinishedMark::leftovers().contains(folder));
        next.discard();
        QVERIFY(!QFileInfo::exists(folder));
    }

private:
    WaylandSession session;
};

int main(int argc, char** argv)
{
    const QString recordAs = qEnvironmentVariable("WAYLAND_VIDEO_RECORD");
    if (!recordAs.isEmpty())
        return recordUntilKilled(argc, argv, recordAs);
    QApplication app(argc, argv);
    WaylandVideo test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_wayland_video.moc"
