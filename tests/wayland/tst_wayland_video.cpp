// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland recorder on a headless KWin session: the ScreenCast portal's
// handshake, the user's choice in the desktop's dialog (clicked through
// KWin's fake input), GStreamer recording the PipeWire stream into an MP4
// whose frames show what was on screen (read back with ffprobe and ffmpeg),
// and the restore token kept in the settings so the desktop asks once.
#include "waylandsession.h"

#include "core/appsettings.h"
#include "platform/portalscreencast.h"
#include "testenv.h"
#include "video/gstcommand.h"
#include "video/pipewirerecorder.h"

#include <QPainter>
#include <QSignalSpy>
#include <QThread>
#include <QWidget>
#include <QtTest>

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
        QVERIFY(TestEnv::waitFor(
            [&] {
                const QImage now = WaylandSession::screenshot();
                return !now.isNull() &&
                       WaylandSession::changedArea(QImage(now.size(), now.format()), now).width() >=
                           640;
            },
            30000));
        // KDE's share dialog now and then crashes on the click in its window
        // list; that named crash, and only it, is tried once more.
        std::unique_ptr<PipeWireRecorder> recording;
        std::unique_ptr<QSignalSpy> started, ended;
        for (int attempt = 1;; ++attempt) {
            const QImage before = WaylandSession::screenshot();
            const int crashesBefore = WaylandSession::sharePortalListCrashes();
            recording = std::make_unique<PipeWireRecorder>();
            recording->setSources(PortalScreenCast::Window);
            started = std::make_unique<QSignalSpy>(recording.get(), &ScreenRecorder::started);
            ended = std::make_unique<QSignalSpy>(recording.get(), &ScreenRecorder::ended);
            QSignalSpy failed(recording.get(), &ScreenRecorder::failed);
            QString error;
            QVERIFY2(recording->start(QStringLiteral("mp4"), QStringLiteral("25"), QRect(), &error),
                     qPrintable(error));
            QVERIFY(session.approveShareDialog(before));
            // GStreamer's start is slow on a loaded or sanitized run.
            QVERIFY(
                TestEnv::waitFor([&] { return !started->isEmpty() || !failed.isEmpty(); }, 90000));
            if (!started->isEmpty())
                break;
            const QString why = failed.first().first().toString();
            const bool listCrashed = WaylandSession::sharePortalListCrashes() > crashesBefore;
            QVERIFY2(listCrashed && attempt < 2, qPrintable(why));
            qInfo() << "the desktop's share dialog crashed on the click; once more:" << why;
        }
        PipeWireRecorder& recorder = *recording;
        QString error;
        QVERIFY(AppSettings::text(Keys::screenCastToken).startsWith(QStringLiteral("2:")));
        // Frames come while the window changes and are repeated while it
        // does not; two seconds give some fifty.
        QTest::qWait(2000);
        QVERIFY(recorder.stop());
        QVERIFY(ended->wait(30000));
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
        QTest::qWait(1000);
        QVERIFY(recorder.stop());
        QVERIFY(ended->wait(60000));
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
    }

private:
    WaylandSession session;
};

QTEST_MAIN(WaylandVideo)
#include "tst_wayland_video.moc"
