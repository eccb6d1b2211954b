// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder's window on a real X display: what ffmpeg is told, framing
// by mouse, the clock and its limits, the stored choices and a missing or
// broken ffmpeg.
#include "core/appsettings.h"
#include "rootbackground.h"
#include "video/videoentry.h"
#include "video/videorecord.h"
#include "video/videosettingspopup.h"
#include "videotestutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using namespace VideoTest;

// Drives real VideoRecord windows on the X display with mouse moves and clicks. The `ffmpeg` it
// finds comes from script folders the tests set up. Every test that changes PATH, the program
// folder or the stored format and rate relies on cleanup() to put them back.
class TestVideoRecorder : public QObject {
    Q_OBJECT
private:
    // PATH as it was when the test case began. missingFfmpegIsReported replaces it, and cleanup()
    // puts it back.
    QString path;

    // The label the window is dragged by. Its centre is the point the move tests press and drag.
    static QLabel* moveBar(VideoRecord& r) { return r.findChild<QLabel*>("moveBar"); }
    static QPushButton* recordButton(VideoRecord& r)
    {
        // Also serves as the stop button. Its text ("• Record", "◼ Stop", "Saving...") is how the
        // tests tell the recorder's state.
        return r.findChild<QPushButton*>("bt_start_rec");
    }
    static QString dotStyle(VideoRecord& r)
    {
        // The recording dot's style sheet. The clock test reads it to see the dot switch between
        // grey and red on alternate ticks.
        return r.findChild<QLabel*>("record_label")->styleSheet();
    }
    static bool showAt(VideoRecord& r, QPoint at)
    {
        // At {100, 50} the capture area starts at (105, 89), 5 pixels in and 39 down. Every pixel
        // position in the framing tests is worked out from that.
        r.move(at);
        r.show();
        // The bottom and right edges are windows of their own. A drag can only land on them once
        // they too are exposed.
        return QTest::qWaitForWindowExposed(&r) && QTest::qWaitForWindowExposed(r.bottomEdge()) &&
               QTest::qWaitForWindowExposed(r.rightEdge());
    }
    // Starts a recording with an ffmpeg that only waits for "q".
    static bool startIdleRecording(VideoRecord& r)
    {
        // Any later button click in that recorder uses this ffmpeg, which writes nothing. After a
        // stop the recorder therefore goes back to idle and removes its folder.
        programDir("idle", idleFfmpeg());
        // An hour between clock ticks, so the clock stays at 00:00 unless a test calls tick()
        // itself.
        r.setClockInterval(3600 * 1000);
        // The recording is started by clicking, not by calling the recorder, so the button's own
        // handler runs. The wait then holds until its text turns to Stop.
        recordButton(r)->click();
        return TestEnv::waitFor([&] { return recordButton(r)->text() == "◼ Stop"; });
    }

private slots:
    void initTestCase()
    {
        // The test windows open and close many times. Without this, the first one closed would end
        // the application.
        QApplication::setQuitOnLastWindowClosed(false);
        path = qEnvironmentVariable("PATH");
    }

    void cleanup()
    {
        // Undoes what the tests change. The next test then starts with the real PATH, no chosen
        // program folder, and mp4 at 25 frames.
        qputenv("PATH", path.toLocal8Bit());
        FfmpegCommand::setProgramDir(QString());
        AppSettings::setValue(Keys::videoFormat, "mp4");
        AppSettings::setValue(Keys::videoFramerate, "25");
    }

    void commandLineGrabsTheCaptureArea()
    {
        // The logging ffmpeg writes each argument list it is run with into this folder, and
        // loggedCalls reads them back in order.
        const QString dir = TestEnv::root() + "/prog-logging";
        programDir("logging", loggingFfmpeg(dir));
        auto* recorder = new VideoRecord;
        // Closing the recorder deletes it. The guard turns null when that happens, which is how
        // the end of the test knows it is gone.
        QPointer<VideoRecord> guard(recorder);
        QVERIFY(showAt(*recorder, {100, 50}));
        // 623 by 500 pixels at (105, 89). These same numbers must show up in ffmpeg's -video_size
        // and in the display offset.
        QCOMPARE(recorder->captureGeometry(), QRect(105, 89, 623, 500));
        QSignalSpy preview(recorder, &VideoRecord::previewShown);
        QSignalSpy events(recorder, &VideoRecord::emitAnalitycs);
        recordButton(*recorder)->click();
        QVERIFY(TestEnv::waitFor([&] { return recordButton(*recorder)->text() == "◼ Stop"; }));
        // Records for a moment so the logging ffmpeg has written a file before the stop.
        QTest::qWait(600);
        recordButton(*recorder)->click();
        // previewShown may already have been emitted before wait() starts. In that case the count
        // of one is enough.
        QVERIFY(preview.wait(20000) || preview.count() == 1);

        const QList<QStringList> calls = loggedCalls(dir);
        // Two runs of ffmpeg: the recording itself, then a copy that turns it into an ordinary
        // MP4.
        QCOMPARE(calls.size(), 2);
        const QString display = qEnvironmentVariable("DISPLAY");
        const QString file = recorder->tmpFilePath();
        // Recorded in fragments that survive a kill, then copied into an
        // ordinary MP4 under the same name.
        QCOMPARE(calls.at(0), QStringList({"-f",
                                           "x11grab",
                                           "-framerate",
                                           "25",
                                           "-video_size",
                                           "623x500",
                                           "-i",
                                           display + "+105,89",
                                           "-pix_fmt",
                                           "yuv420p",
                                           "-vf",
                                           "scale=trunc(iw/2)*2:trunc(ih/2)*2",
                                           "-preset",
                                           "ultrafast",
                                           "-frag_duration",
                                           "500000",
                                           "-movflags",
                                           "+empty_moov+default_base_moof",
                                           "-flush_packets",
                                           "1",
                                           file}));
        QCOMPARE(calls.at(1), QStringList({"-v", "error", "-i", file, "-c", "copy", "-f", "mp4",
                                           "-y", file + ".finished"}));
        QVERIFY(!QFile::exists(file + ".finished"));
        QVERIFY(!QFile::exists(QFileInfo(file).path() + "/unfinished"));
        // The recording lives in a folder of its own that only we can enter.
        const QFileInfo folder(QFileInfo(file).path());
        QCOMPARE(folder.path(), QDir::tempPath());
        // The mask keeps the user, group and other bits (0x0777). The expected owner-only rwx
        // therefore reduces to 0x0700, meaning no group or other access.
        QCOMPARE(int(folder.permissions() & 0x0777),
                 int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                     QFile::WriteUser | QFile::ExeUser) &
                     0x0777);
        QVERIFY(QFileInfo(file).size() > 0);
        // One analytics event at start and one at stop, each naming the format and frame rate in
        // use.
        QCOMPARE(events.value(0).value(0).toString(),
                 QString("ec=VideoButtons&ea=StartRecord&el=Format_mp4_Framerate_25"));
        QCOMPARE(events.value(1).value(0).toString(),
                 QString("ec=VideoButtons&ea=Stop&el=Format_mp4_Framerate_25"));
        // Closing takes the recording and its folder along.
        recorder->findChild<QPushButton*>("bt_close")->click();
        QVERIFY(TestEnv::waitFor([&] { return guard.isNull(); }));
        // The recording's folder goes once the window has closed.
        QVERIFY(!QFileInfo::exists(folder.filePath()));
    }

    void bottomEdgeKeepsAtLeast101Pixels()
    {
        VideoRecord recorder;
        QVERIFY(showAt(recorder, {100, 50}));
        // Leaves 101 pixels: accepted.
        QVERIFY(drag({300, 591}, {300, 50 + 39 + 101 + 5}));
        QCOMPARE(recorder.captureArea()->height(), 101);
        QCOMPARE(recorder.leftEdge()->height(), 101);
        QCOMPARE(recorder.bottomEdge()->y(), 50 + 39 + 101);
        // 100 pixels or less: the height stays.
        QVERIFY(drag({300, 192}, {300, 194}, 2));
        QVERIFY(drag({300, 192}, {300, 120}, 4));
        QCOMPARE(recorder.captureArea()->height(), 101);
        QCOMPARE(recorder.rightEdge()->height(), 101);
        // The corner resizes both ways.
        QVERIFY(drag({100 + 630, 50 + 39 + 101 + 2}, {100 + 700, 50 + 39 + 301 + 5}));
        QCOMPARE(recorder.captureGeometry(), QRect(105, 89, 700 - 10, 301));
    }

    // The tray's entry opens the frame in the middle of the screen that
    // holds the pointer.
    void opensCentredOnThePointersScreen()
    {
        // Set just for the click and cleared right after, so no later test sees a signed-in user.
        AppSettings::setValue(Keys::token, QStringLiteral("some-token"));
        AppSettings::setValue(Keys::userId, QStringLiteral("7"));
        // Puts the pointer on the primary screen. That is the screen the centring is checked
        // against.
        QVERIFY(run("xdotool", {"mousemove", "40", "30"}));
        QVERIFY(TestEnv::waitFor([] { return QCursor::pos() == QPoint(40, 30); }));
        VideoEntry entry(nullptr);
        entry.clickVideoCapture();
        AppSettings::setValue(Keys::token, QString());
        AppSettings::setValue(Keys::userId, QStringLiteral("0"));
        QCOMPARE(entry.recorders().size(), 1);
        VideoRecord* recorder = entry.recorders().first();
        QVERIFY(QTest::qWaitForWindowExposed(recorder));
        // The corner grip is a window of its own at the frame's bottom right. Joining it to the
        // recorder gives the whole frame, from toolbar to lower edge.
        const QRect frame = recorder->geometry().united(recorder->cornerGrip()->geometry());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Centred within one pixel, which allows for rounding an odd difference in size.
        QVERIFY(screen.contains(frame));
        QVERIFY2(
            qAbs(frame.center().x() - screen.center().x()) <= 1 &&
                qAbs(frame.center().y() - screen.center().y()) <= 1,
            qPrintable(
                QStringLiteral("frame at %1,%2").arg(frame.center().x()).arg(frame.center().y())));
    }

    // The outline stands out on a black desktop as on a white one: across
    // each edge some pixel is far from the desktop's colour.
    void outlineShowsOnDarkAndLightDesktops_data()
    {
        QTest::addColumn<QColor>("desktop");
        QTest::newRow("dark") << QColor(Qt::black);
        QTest::newRow("light") << QColor(Qt::white);
    }
    void outlineShowsOnDarkAndLightDesktops()
    {
        QFETCH(QColor, desktop);
        // One colour over the whole root window, so every pixel beside the outline has the
        // desktop's grey level.
        QImage background(QGuiApplication::primaryScreen()->size(), QImage::Format_RGB32);
        background.fill(desktop);
        TestEnv::setRootBackground(background);
        VideoRecord recorder;
        QVERIFY(showAt(recorder, {100, 50}));
        const auto standsOut = [&](const QImage& shot, QPoint from, QPoint step) {
            // Walks across the edge's thickness, one pixel per step. A single pixel more than 128
            // grey levels from the desktop is enough.
            for (int i = 0; i < VideoRecord::edgeSize; ++i) {
                const QPoint p = from + i * step;
                if (qAbs(qGray(shot.pixel(p)) - qGray(desktop.rgb())) > 128)
                    return true;
            }
            return false;
        };
        // Waits until the windows are painted.
        QVERIFY(TestEnv::waitFor([&] {
            // Window 0 is the root, so the shot holds the screen as X shows it, outline included.
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return standsOut(shot, recorder.leftEdge()->pos() + QPoint(0, 100), {1, 0}) &&
                   standsOut(shot, recorder.rightEdge()->pos() + QPoint(0, 100), {1, 0}) &&
                   standsOut(shot, recorder.bottomEdge()->pos() + QPoint(200, 0), {0, 1}) &&
                   standsOut(shot, recorder.cornerGrip()->pos(), {1, 1});
        }));
    }

    void toolbarIsAtLeast300Wide()
    {
        VideoRecord recorder;
        QVERIFY(showAt(recorder, {100, 50}));
        // Dragging the right edge from x = 730 to 250 asks for 150 pixels. The width stops at 300.
        QVERIFY(drag({100 + 630, 300}, {250, 300}));
        // 300 wide: the capture area gets 290 and the edges 5 each. The right edge sits at 100 +
        // 300 - 5 = 395, with the corner grip at the same x.
        QCOMPARE(recorder.width(), 300);
        QCOMPARE(recorder.captureArea()->width(), 290);
        QCOMPARE(recorder.bottomEdge()->width(), 295);
        QCOMPARE(recorder.rightEdge()->x(), 100 + 300 - 5);
        QCOMPARE(recorder.cornerGrip()->x(), 100 + 295);
    }

    void movingIsBlockedWhileRecording()
    {
        VideoRecord recorder;
        QVERIFY(showAt(recorder, {100, 50}));
        // Taken before recording starts, so the same point can be dragged during and after
        // recording.
        const QPoint handle = moveBar(recorder)->mapToGlobal(moveBar(recorder)->rect().center());
        QVERIFY(startIdleRecording(recorder));
        QVERIFY(drag(handle, handle + QPoint(80, 60)));
        // While recording, the drag leaves the window where it was.
        QCOMPARE(recorder.pos(), QPoint(100, 50));
        recorder.stopRecording();
        QVERIFY(TestEnv::waitFor([&] { return recordButton(recorder)->text() == "• Record"; }));
        QVERIFY(drag(handle, handle + QPoint(80, 60)));
        // Moved by the drag's (80, 60). The capture area and bottom edge follow with the same
        // offsets of 5 and 39 pixels.
        QCOMPARE(recorder.pos(), QPoint(180, 110));
        QCOMPARE(recorder.captureGeometry().topLeft(), QPoint(185, 149));
        QCOMPARE(recorder.bottomEdge()->pos(), QPoint(180, 110 + 39 + 500));
        // Clamped to the screen.
        const QPoint moved = handle + QPoint(80, 60);
        // Dropped near the bottom left corner. The test expects a screen 1080 pixels high, so the
        // window stops where toolbar and capture area (39 + 500) end at its bottom.
        QVERIFY(drag(moved, {5, 1075}));
        QCOMPARE(recorder.pos(), QPoint(0, 1080 - 39 - 500));
    }

    void clockBlinksAndLimitsStop_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("last");
        // After 60 ticks a GIF stops at one minute. An MP4 runs 3600 ticks, and its clock then
        // shows 00 00.
        QTest::newRow("gif") << "gif" << 60 << "01 00";
        QTest::newRow("mp4") << "mp4" << 3600 << "00 00";
    }

    void clockBlinksAndLimitsStop()
    {
        QFETCH(QString, format);
        QFETCH(int, limit);
        QFETCH(QString, last);
        VideoRecord recorder;
        QVERIFY(showAt(recorder, {100, 50}));
        recorder.changeFormat(format);
        QVERIFY(startIdleRecording(recorder));
        // The idle ffmpeg and an hour-long interval keep the clock at zero until tick() is called.
        QCOMPARE(recorder.clockText(), QString("00:00"));
        recorder.tick();
        QCOMPARE(recorder.clockText(), QString("00:01"));
        QVERIFY(dotStyle(recorder).contains("grey"));
        recorder.tick();
        // On even seconds the colon turns to a space and the dot goes red. On odd seconds the
        // colon is back and the dot is grey.
        QCOMPARE(recorder.clockText(), QString("00 02"));
        QVERIFY(dotStyle(recorder).contains("red"));
        // Ticks 3 up to limit - 1. For GIF that makes 59 ticks, all still recording, and the 60th
        // stops it.
        for (int i = 3; i < limit; ++i)
            recorder.tick();
        QVERIFY(recorder.isRecording());
        recorder.tick();
        QVERIFY(!recorder.isRecording());
        QCOMPARE(recorder.clockText(), last);
        // Reaching the limit stops the recording as the stop button would, and the button shows it
        // is being finished.
        QCOMPARE(recordButton(recorder)->text(), QString("Saving..."));
        // Nothing was written: back to idle.
        QVERIFY(TestEnv::waitFor([&] { return recordButton(recorder)->text() == "• Record"; }));
        QCOMPARE(recorder.clockText(), QString("00:00"));
    }

    void storedChoicesMustMatchExactly_data()
    {
        QTest::addColumn<QString>("storedFormat");
        QTest::addColumn<QString>("storedRate");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("rate");
        // An empty store gives the defaults, mp4 at 25 frames.
        QTest::newRow("defaults") << ""
                                  << ""
                                  << "mp4"
                                  << "25";
        QTest::newRow("gif 5") << "gif"
                               << "5"
                               << "gif"
                               << "5";
        // "GIF" is not "gif", so the format falls back to mp4. The valid rate of 15 is kept all
        // the same.
        QTest::newRow("upper case") << "GIF"
                                    << "15"
                                    << "mp4"
                                    << "15";
        // 30 is not a frame rate the recorder offers, so 25 is used.
        QTest::newRow("unknown rate") << "mp4"
                                      << "30"
                                      << "mp4"
                                      << "25";
    }

    void storedChoicesMustMatchExactly()
    {
        QFETCH(QString, storedFormat);
        QFETCH(QString, storedRate);
        QFETCH(QString, format);
        QFETCH(QString, rate);
        AppSettings::setValue(Keys::videoFormat, storedFormat);
        AppSettings::setValue(Keys::videoFramerate, storedRate);
        VideoRecord recorder;
        QCOMPARE(recorder.format(), format);
        QCOMPARE(recorder.framerate(), rate);
        QVERIFY(recorder.settingsPopup()->formatButton(format)->isChecked());
        QVERIFY(recorder.settingsPopup()->framerateButton(rate)->isChecked());
        // The toolbar label shows the format in capitals.
        QCOMPARE(recorder.findChild<QLabel*>("label_format")->text(), format.toUpper());
    }

    void popupChoicesAreStored()
    {
        VideoRecord recorder;
        QVERIFY(showAt(recorder, {100, 50}));
        recorder.findChild<QPushButton*>("bt_settings")->click();
        QVERIFY(recorder.settingsPopup()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(recorder.settingsPopup()));
        QAbstractButton* gif = recorder.settingsPopup()->formatButton("gif");
        // Clicked through the X server, as a user would, so the popup's own mouse handling is
        // tested too.
        QVERIFY(click(gif->mapToGlobal(gif->rect().center())));
        QVERIFY(TestEnv::waitFor([&] { return recorder.format() == "gif"; }));
        QAbstractButton* five = recorder.settingsPopup()->framerateButton("5");
        QVERIFY(click(five->mapToGlobal(five->rect().center())));
        QVERIFY(TestEnv::waitFor([&] { return recorder.framerate() == "5"; }));
        QCOMPARE(AppSettings::text(Keys::videoFormat), QString("gif"));
        QCOMPARE(AppSettings::text(Keys::videoFramerate), QString("5"));
        QCOMPARE(recorder.findChild<QLabel*>("label_format")->text(), QString("GIF"));
        // A press on the drag handle puts the popup away.
        const QPoint handle = moveBar(recorder)->mapToGlobal(moveBar(recorder)->rect().center());
        // The handle is outside the popup, so this press also checks that the popup gives way to
        // the move bar.
        QVERIFY(click(handle));
        QVERIFY(TestEnv::waitFor([&] { return !recorder.settingsPopup()->isVisible(); }));
        // A popup still open when recording begins is put away, and while
        // recording the settings button does nothing.
        recorder.findChild<QPushButton*>("bt_settings")->click();
        QVERIFY(recorder.settingsPopup()->isVisible());
        QVERIFY(startIdleRecording(recorder));
        QVERIFY(!recorder.settingsPopup()->isVisible());
        // A click on settings while recording must not open the popup again.
        recorder.findChild<QPushButton*>("bt_settings")->click();
        QVERIFY(!recorder.settingsPopup()->isVisible());
        recorder.stopRecording();
    }

    void missingFfmpegIsReported()
    {
        const QString empty = programDir("none", QByteArray());
        // PATH holds only an empty folder, so no ffmpeg can be found.
        qputenv("PATH", empty.toLocal8Bit());
        DialogScript script;
        VideoRecord recorder;
        QVERIFY(showAt(recorder, {100, 50}));
        recordButton(recorder)->click();
        // Checked at once, with no wait: a missing ffmpeg is reported as the button is clicked.
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().at(0).text,
                 QString("Can't find ffmpeg, recording is not possible."));
        QVERIFY(!recorder.isRecording());
        QCOMPARE(recorder.clockText(), QString("00:00"));
        QCOMPARE(recordButton(recorder)->text(), QString("• Record"));
    }

    void hangingFfmpegIsKilledAndTheRecordingFails()
    {
        // Writes a little of its file, then no longer listens.
        programDir("hanging", "#!/bin/sh\nfor a; do out=$a; done\nprintf 'half' > \"$out\"\n"
                              "exec sleep 600\n");
        VideoRecord recorder;
        QVERIFY(showAt(recorder, {100, 50}));
        // After 300 ms without ffmpeg ending, it is killed rather than waited on for long.
        recorder.setQuitTimeout(300);
        QSignalSpy failed(&recorder, &VideoRecord::recordingFailed);
        QSignalSpy events(&recorder, &VideoRecord::emitAnalitycs);
        recordButton(recorder)->click();
        QVERIFY(TestEnv::waitFor([&] { return recordButton(recorder)->text() == "◼ Stop"; }));
        const QString file = recorder.tmpFilePath();
        // Stopping only once the file has content, so failure means more here than "nothing was
        // written".
        QVERIFY(TestEnv::waitFor([&] { return QFileInfo(file).size() > 0; }));
        recordButton(recorder)->click();
        // Nor while the recording is being finished: its format is fixed.
        recorder.findChild<QPushButton*>("bt_settings")->click();
        QVERIFY(!recorder.settingsPopup()->isVisible());
        // A hung ffmpeg counts as failure. The folder and the half-written file go, the frame is
        // hidden, and a failure event names the format and rate.
        QVERIFY(failed.wait(10000) || failed.count() == 1);
        QVERIFY(!QFileInfo::exists(QFileInfo(file).path()));
        QVERIFY(!recorder.captureArea()->isVisible());
        QCOMPARE(recordButton(recorder)->text(), QString("• Record"));
        QVERIFY(events.last().value(0).toString().startsWith(
            "ec=VideoRecordsFails&ea=Failed&el=Format_mp4_Framerate_25_OS_"));
    }

    void recordersRecordIntoFoldersOfTheirOwn()
    {
        VideoRecord first;
        VideoRecord second;
        QVERIFY(showAt(first, {100, 50}));
        // Both at the same place and started one after the other. Only their folders tell their
        // recordings apart.
        QVERIFY(showAt(second, {100, 50}));
        QVERIFY(startIdleRecording(first));
        QVERIFY(startIdleRecording(second));
        const QString a = QFileInfo(first.tmpFilePath()).path();
        const QString b = QFileInfo(second.tmpFilePath()).path();
        QVERIFY(a != b);
        QVERIFY(QFileInfo(a).isDir() && QFileInfo(b).isDir());
        first.stopRecording();
        second.stopRecording();
        // Neither idle ffmpeg wrote anything, so each stop removes that recorder's folder.
        QVERIFY(TestEnv::waitFor([&] { return !QFileInfo::exists(a) && !QFileInfo::exists(b); }));
    }

    void unstartableFfmpegIsReported()
    {
        const QString dir = programDir("broken", "#!/bin/sh\nexit 0\n", false);
        DialogScript script;
        VideoRecord recorder;
        QVERIFY(showAt(recorder, {100, 50}));
        recordButton(recorder)->click();
        // Unlike a missing ffmpeg, this is reported only after an attempt to run it, so the test
        // waits for the dialog.
        QVERIFY(TestEnv::waitFor([&] { return script.asked().size() == 1; }));
        // The message names the program that failed by its full path.
        QVERIFY(script.asked().at(0).text.contains(dir + "/ffmpeg"));
        QVERIFY(!recorder.isRecording());
        QCOMPARE(recorder.clockText(), QString("00:00"));
        QCOMPARE(recordButton(recorder)->text(), QString("• Record"));
        // Either no recording path was chosen, or the folder made for it has gone again.
        QVERIFY(recorder.tmpFilePath().isEmpty() ||
                !QFileInfo::exists(QFileInfo(recorder.tmpFilePath()).path()));
        // Once it can run, the same recorder records.
        programDir("broken", idleFfmpeg());
        recordButton(recorder)->click();
        QVERIFY(TestEnv::waitFor([&] { return recordButton(recorder)->text() == "◼ Stop"; }));
        recorder.stopRecording();
    }
};

// Makes the QApplication and runs every private slot above as a test, in the order they are
// declared.
QTEST_MAIN(TestVideoRecorder)
#include "tst_videorecorder.moc"
