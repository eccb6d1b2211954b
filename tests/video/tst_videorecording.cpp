// SPDX-License-Identifier: GPL-3.0-or-later
// Real recordings of a real X display through ffmpeg: what was written
// (ffprobe), the preview, save and a recording the player cannot show.
#include "core/appsettings.h"
#include "video/videorecord.h"
#include "videotestutil.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <unistd.h>

using namespace VideoTest;

namespace {

// The five colours the blinking window cycles through; nearOneOf checks frame pixels against these
// same colours, so a recorded pixel counts as the window only if it is close to one of them.
const QList<QColor> cycle{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};

// A smooth gradient through several hues, as a photo or a shaded button
// has.
QImage gradient(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // The gradient runs left to right only, so each column has one colour and every row is the
    // same.
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(30, 60, 140));
    g.setColorAt(0.5, QColor(60, 170, 120));
    g.setColorAt(1, QColor(240, 150, 40));
    p.fillRect(image.rect(), g);
    return image;
}

// The largest difference of one channel between the means of the 8 x 8
// blocks of a and b: dithering averages out, bands and foreign hues do not.
int blockError(const QImage& a, const QImage& b)
{
    // Only whole 8 x 8 blocks are compared, so the last height % 8 rows and width % 8 columns are
    // ignored; b is read at a's coordinates and must be at least as large as a.
    int worst = 0;
    for (int by = 0; by + 8 <= a.height(); by += 8)
        for (int bx = 0; bx + 8 <= a.width(); bx += 8) {
            // The per-channel sums for a (row 0) and b (row 1); the largest is 64 * 255 = 16320,
            // so int cannot overflow.
            int sums[2][3] = {};
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x)
                    for (int i = 0; i < 2; ++i) {
                        const QRgb c = (i ? b : a).pixel(x, y);
                        sums[i][0] += qRed(c);
                        sums[i][1] += qGreen(c);
                        sums[i][2] += qBlue(c);
                    }
            for (int c = 0; c < 3; ++c)
                worst = qMax(worst, qAbs(sums[0][c] - sums[1][c]) / 64);
        }
    return worst;
}

// A window that changes its colour ten times a second.
class BlinkingWindow : public QWidget {
public:
    BlinkingWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        // paintEvent fills the whole rect, so Qt does not need to clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(&timer, &QTimer::timeout, this, [this] {
            // The index wraps from 4 back to 0, so at 100 ms per tick each colour shows for 100 ms
            // and the cycle repeats every 500 ms.
            index = (index + 1) % cycle.size();
            update();
        });
        timer.start(100);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), cycle[index]); }

private:
    QTimer timer;
    int index = 0;
};

// Each channel must be within tolerance of the same cycle colour; the first colour that matches is
// written to which, if it is given.
bool nearOneOf(QColor c, int tolerance, QColor* which = nullptr)
{
    for (const QColor& want : cycle) {
        if (qAbs(c.red() - want.red()) <= tolerance &&
            qAbs(c.green() - want.green()) <= tolerance &&
            qAbs(c.blue() - want.blue()) <= tolerance) {
            if (which)
                *which = want;
            return true;
        }
    }
    return false;
}

// Looks the button up by object name; a missing name gives null, and the callers click the result
// without checking it.
QPushButton* button(VideoRecord& r, const char* name)
{
    return r.findChild<QPushButton*>(name);
}

} // namespace

class TestVideoRecording : public QObject {
    Q_OBJECT
private:
    // The analytics strings that the recorder emits, appended in record() and cleared before each
    // test by init().
    QStringList events;
    // One blinking window, created in initTestCase and kept for all tests, so every recording has
    // the same moving content at a known place.
    std::unique_ptr<BlinkingWindow> blinking;

    // Records about two seconds of the blinking window under the capture
    // area of a recorder at (100, 50).
    bool record(VideoRecord& recorder, int ms = 2000, bool grabbing = true)
    {
        // The recorder is moved before it is shown, because the fixed offsets in checkPlacement
        // depend on this position.
        recorder.move(100, 50);
        recorder.show();
        if (!QTest::qWaitForWindowExposed(&recorder))
            return false;
        // Events from this recorder are appended so that the test can check which button actions
        // were reported.
        connect(&recorder, &VideoRecord::emitAnalitycs, this,
                [this](const QString& e) { events << e; });
        // The spy exists before the stop click, so a previewShown emitted while stopping is
        // counted and the later count() check finds it.
        QSignalSpy preview(&recorder, &VideoRecord::previewShown);
        button(recorder, "bt_start_rec")->click();
        // The start button's text turning to "◼ Stop" is the sign that recording has begun.
        if (!TestEnv::waitFor([&] { return button(recorder, "bt_start_rec")->text() == "◼ Stop"; }))
            return false;
        // ffmpeg opens its output (a GIF's grab goes to a stream beside it)
        // once the first frame is grabbed; on a busy machine that is a while
        // after it started.
        const QString file = recorder.tmpFilePath();
        const QString stream = QFileInfo(file).path() + "/" + FfmpegCommand::gifStreamName();
        // Callers whose ffmpeg does not write the output while it grabs pass grabbing = false,
        // which skips this wait.
        if (grabbing &&
            !TestEnv::waitFor([&] { return QFileInfo::exists(file) || QFileInfo::exists(stream); },
                              10000))
            return false;
        // The requested length is counted from when the output appeared, not from the click.
        QTest::qWait(ms);
        button(recorder, "bt_start_rec")->click();
        // The preview may already have been shown during the stop click; otherwise this allows up
        // to 20 s for ffmpeg to finish.
        return preview.count() == 1 || preview.wait(20000);
    }

    // The frame at second at of path as a picture.
    static QImage frameOf(const QString& path, double at)
    {
        const QString png = TestEnv::root() + "/frame.png";
        // The old picture is removed, so a failed ffmpeg run gives a null QImage instead of an
        // earlier frame.
        QFile::remove(png);
        run("ffmpeg",
            {"-v", "error", "-ss", QString::number(at), "-i", path, "-frames:v", "1", png});
        return QImage(png);
    }

    // The test window (at 200, 150 inside the capture area starting at
    // 105, 89) shows in the frame at that place and nowhere around it.
    static void checkPlacement(const QImage& frame, int tolerance)
    {
        QVERIFY(!frame.isNull());
        // The window's rect in frame coordinates is (95, 61) with size 160 x 120, since 200 - 105
        // = 95 and 150 - 89 = 61.
        const QRect window(200 - 105, 150 - 89, 160, 120);
        QColor colour;
        QVERIFY2(nearOneOf(frame.pixelColor(window.center()), tolerance, &colour),
                 qPrintable(frame.pixelColor(window.center()).name()));
        // Points 4 px inside two opposite corners must show a cycle colour, and points 6 px
        // outside must not, so the window is neither shifted nor scaled.
        for (const QPoint& p :
             {window.topLeft() + QPoint(4, 4), window.bottomRight() - QPoint(4, 4)})
            QVERIFY(nearOneOf(frame.pixelColor(p), tolerance));
        for (const QPoint& p :
             {window.topLeft() - QPoint(6, 6), window.bottomRight() + QPoint(6, 6)})
            QVERIFY(!nearOneOf(frame.pixelColor(p), tolerance));
    }

private slots:
    void initTestCase()
    {
        // Closing a recorder must not end the event loop that the remaining tests still need.
        QApplication::setQuitOnLastWindowClosed(false);
        blinking = std::make_unique<BlinkingWindow>();
        // This geometry must match the one that checkPlacement assumes.
        blinking->setGeometry(200, 150, 160, 120);
        blinking->show();
        QVERIFY(QTest::qWaitForWindowExposed(blinking.get()));
    }

    void cleanupTestCase() { blinking.reset(); }

    void init() { events.clear(); }

    void mp4RecordingPreviewAndSave()
    {
        AppSettings::setValue(Keys::videoFormat, "mp4");
        // The recorder is created on the heap and watched with a QPointer, because the test
        // expects it to delete itself when closed.
        auto* recorder = new VideoRecord;
        QPointer<VideoRecord> guard(recorder);
        QVERIFY(record(*recorder));
        const QString file = recorder->tmpFilePath();
        const QJsonObject probed = probe(file);
        QCOMPARE(probed.value("codec_name").toString(), QString("h264"));
        QCOMPARE(probed.value("pix_fmt").toString(), QString("yuv420p"));
        QCOMPARE(probed.value("width").toInt(), 622);
        QCOMPARE(probed.value("height").toInt(), 500);
        const double duration = probed.value("duration").toString().toDouble();
        const int frames = probed.value("nb_read_frames").toString().toInt();
        qInfo("MP4: %.2f s, %d frames", duration, frames);
        QVERIFY2(duration > 1.6 && duration < 2.6, qPrintable(QString::number(duration)));
        // This requires at least 90 % of 25 frames per second: for 2.0 s, int(0.9 * 2.0 * 25) = 45
        // frames.
        QVERIFY(frames >= int(0.9 * duration * 25));
        // The tolerance of 40 allows for the colour shift of H.264 in yuv420p.
        checkPlacement(frameOf(file, 1.0), 40);

        // Preview: the video window over the capture area, paused.
        QWidget* video = recorder->videoWindow();
        QVERIFY(video && video->isVisible());
        QCOMPARE(video->geometry(), recorder->captureGeometry());
        QVERIFY(!recorder->findChild<QWidget*>("recordWidget")->isVisible());
        QVERIFY(recorder->findChild<QWidget*>("playWidget")->isVisible());
        PreviewPlayer* player = recorder->mediaPlayer();
        QVERIFY(TestEnv::waitFor([&] { return player->state() == PreviewPlayer::PausedState; }));
        // "►" shows while paused and "||" while playing.
        QCOMPARE(button(*recorder, "bt_play_pause")->text(), QString("►"));
        button(*recorder, "bt_play_pause")->click();
        QCOMPARE(button(*recorder, "bt_play_pause")->text(), QString("||"));
        QCOMPARE(player->state(), PreviewPlayer::PlayingState);
        QVERIFY(events.contains("ec=VideoButtons&ea=PlayPause&el=PlayMP4"));
        // It plays to its end and goes back to its first frame.
        QVERIFY(TestEnv::waitFor(
            [&] {
                return player->state() == PreviewPlayer::PausedState &&
                       button(*recorder, "bt_play_pause")->text() == "►";
            },
            10000));
        // A small position shows that the player returned to its start after playing to the end,
        // instead of staying there.
        QVERIFY(player->position() < 200);

        // Save: named as pictures are, in their folder, the next free
        // number proposed; cancel copies nothing.
        const QString folder = TestEnv::root() + "/saved videos";
        AppSettings::setValue(Keys::saveFolder, folder);
        AppSettings::setValue(Keys::fileNamePattern, "clip %Y-{n}");
        // %Y becomes the current year and {n} a number; files 1 and 2 already exist, so 3 is the
        // one proposed.
        const QString stem = folder + QStringLiteral("/clip %1-").arg(QDate::currentDate().year());
        QDir().mkpath(folder);
        for (const char* n : {"1", "2"}) {
            QFile f(stem + n + ".mp4");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        QFile recording(file);
        QVERIFY(recording.open(QIODevice::ReadOnly));
        // The recording's bytes, kept to compare with the copy that is saved.
        const QByteArray data = recording.readAll();
        {
            // The script takes the dialog requests made while it exists; without an answer the
            // save dialog counts as cancelled.
            DialogScript script;
            button(*recorder, "bt_save")->click();
            QCOMPARE(script.asked().size(), 1);
            QCOMPARE(script.asked().at(0).kind, DialogRequest::SaveFile);
            QCOMPARE(script.asked().at(0).title, QString("Save As"));
            QCOMPARE(script.asked().at(0).initial, stem + "3.mp4");
            QCOMPARE(script.asked().at(0).text, QString("MP4 Files (*.mp4)"));
            QCOMPARE(events.last(), QString("ec=VideoButtons&ea=SaveUpload&el=Save"));
            QVERIFY(!QFileInfo::exists(stem + "3.mp4"));
        }
        {
            // The user agreed to replace the first.
            DialogScript script;
            script.answer(stem + "1.mp4");
            button(*recorder, "bt_save")->click();
            QCOMPARE(script.asked().size(), 1);
            QFile saved(stem + "1.mp4");
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), data);
        }
        {
            // A place that cannot be written to is reported with its name.
            QString target;
            // Permission bits do not stop root, so a path under an existing regular file is used
            // instead, and it cannot be created.
            if (geteuid() == 0) {
                target = stem + "2.mp4/inside.mp4";
            } else {
                const QString locked = TestEnv::root() + "/locked";
                QDir().mkpath(locked);
                // Read and search only, with no write permission, so creating a file inside it
                // fails.
                QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
                target = locked + "/video.mp4";
            }
            DialogScript script;
            script.answer(target);
            button(*recorder, "bt_save")->click();
            // Two requests: the save dialog first, then the message that names the failed target.
            QCOMPARE(script.asked().size(), 2);
            QCOMPARE(script.asked().at(1).kind, DialogRequest::Message);
            QVERIFY(script.asked().at(1).text.contains(target));
        }
        // The saving settings are restored so that later tests start from the defaults.
        AppSettings::setValue(Keys::saveFolder, QString());
        AppSettings::setValue(Keys::fileNamePattern, Keys::fileNamePattern.defaultValue());
        QVERIFY(QFileInfo::exists(file));
        const QString dir = QFileInfo(file).path();
        recorder->close();
        QVERIFY(TestEnv::waitFor([&] { return guard.isNull(); }));
        // Destroying the recorder removes its temporary folder along with the recording.
        QVERIFY(!QFileInfo::exists(dir));
    }

    void gifRecordingAndPreview()
    {
        AppSettings::setValue(Keys::videoFormat, "gif");
        const QString dir = TestEnv::root() + "/prog-gif";
        // ffmpeg is replaced by a wrapper that logs each call's arguments to dir; the program
        // directory is reset right after recording.
        programDir("gif", loggingFfmpeg(dir));
        VideoRecord recorder;
        QVERIFY(record(recorder));
        FfmpegCommand::setProgramDir(QString());
        const QString file = recorder.tmpFilePath();
        QVERIFY(file.endsWith(".gif"));
        // Grabbed into a stream beside it, then made from the stream by a
        // second run that reads it twice, for its palette and for its frames,
        // into a file that takes the GIF's name once it is complete.
        const QList<QStringList> calls = loggedCalls(dir);
        QCOMPARE(calls.size(), 2);
        const QString stream = QFileInfo(file).path() + "/" + FfmpegCommand::gifStreamName();
        QCOMPARE(calls.at(0).last(), stream);
        const QStringList& making = calls.at(1);
        // Positions 1 and 3 hold the two inputs of the second run, and both are the grabbed
        // stream.
        QCOMPARE(making.at(1), stream);
        QCOMPARE(making.at(3), stream);
        QVERIFY(making.at(5).contains("palettegen") && making.at(5).contains("paletteuse"));
        // The GIF is written under a ".finished" name first.
        QCOMPARE(making.last(), file + ".finished");
        // Only the GIF is left: no stream, no unfinished mark.
        QCOMPARE(QFileInfo(file).dir().entryList(QDir::Files), {QFileInfo(file).fileName()});
        const QJsonObject probed = probe(file);
        QCOMPARE(probed.value("codec_name").toString(), QString("gif"));
        QCOMPARE(probed.value("width").toInt(), 623);
        QCOMPARE(probed.value("height").toInt(), 500);
        const int frames = probed.value("nb_read_frames").toString().toInt();
        qInfo("GIF: %d frames", frames);
        // This is 90 % of 2 s at 25 frames per second, which is 45 frames.
        QVERIFY(frames >= int(0.9 * 2 * 25));
        // The tolerance is wider than for MP4 because of the GIF palette.
        checkPlacement(frameOf(file, 1.0), 60);

        // Paused on its first frame; one click plays it.
        QMovie* movie = recorder.gifPreview();
        QVERIFY(movie && recorder.captureArea()->isVisible());
        QCOMPARE(recorder.captureArea()->movie(), movie);
        QCOMPARE(movie->state(), QMovie::Paused);
        QCOMPARE(movie->currentFrameNumber(), 0);
        QCOMPARE(button(recorder, "bt_play_pause")->text(), QString("►"));
        button(recorder, "bt_play_pause")->click();
        QCOMPARE(button(recorder, "bt_play_pause")->text(), QString("||"));
        QCOMPARE(movie->state(), QMovie::Running);
        // Waiting past frame 2 shows that playback actually advances.
        QVERIFY(TestEnv::waitFor([&] { return movie->currentFrameNumber() > 2; }));
        button(recorder, "bt_play_pause")->click();
        QCOMPARE(movie->state(), QMovie::Paused);
        QVERIFY(events.contains("ec=VideoButtons&ea=PlayPause&el=PlayGif"));
        QCOMPARE(events.last(), QString("ec=VideoButtons&ea=PlayPause&el=PauseGif"));
    }

    void gifKeepsTheColoursOfAGradient()
    {
        AppSettings::setValue(Keys::videoFormat, "gif");
        const QImage source = gradient(QSize(480, 160));
        QLabel shown;
        shown.setWindowFlags(Qt::FramelessWindowHint);
        shown.setPixmap(QPixmap::fromImage(source));
        // The label is placed inside the capture area; its position minus the capture origin
        // locates it in the frame.
        shown.setGeometry(QRect(QPoint(160, 320), source.size()));
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        VideoRecord recorder;
        QVERIFY(record(recorder, 1000));
        const QImage frame = frameOf(recorder.tmpFilePath(), 0.5);
        QVERIFY(!frame.isNull());
        const QPoint origin = recorder.captureGeometry().topLeft();
        const QImage got = frame.copy(QRect(shown.pos() - origin, source.size()))
                               .convertToFormat(QImage::Format_RGB32);
        const int error = blockError(source, got);
        qInfo("GIF gradient: largest block error %d", error);
        // The frame is kept on disk only when the check is about to fail.
        if (error > 6)
            got.save(TestEnv::root() + "/gradient-frame.png");
        QVERIFY2(error <= 6, qPrintable(QString::number(error)));
    }

    void unplayableRecordingShowsItsFirstFrame()
    {
        // An ffmpeg that writes a recording the player has no decoder for
        // (Ut Video in Matroska) and makes stills (and the copy at the end,
        // which fails: it stays as written) with the real one.
        const QString real = QStandardPaths::findExecutable("ffmpeg");
        // The fake ffmpeg passes calls whose first argument is -i or -v to the real one; any other
        // call consumes one byte of its input and writes 1 s of 320x240 Ut Video in Matroska to
        // its last argument.
        const QString dir = programDir(
            "utvideo", "#!/bin/sh\nif [ \"$1\" = \"-i\" ] || [ \"$1\" = \"-v\" ]; then exec '" +
                           real.toUtf8() +
                           "' \"$@\"; fi\nfor a; do out=$a; done\nhead -c1 >/dev/null\nexec '" +
                           real.toUtf8() +
                           "' -v error -f lavfi -i testsrc=size=320x240:rate=5 -t 1 -c:v utvideo "
                           "-f matroska \"$out\"\n");
        const QString bin = TestEnv::root() + "/bin";
        QDir().mkpath(bin);
        // A fake xdg-open appends each argument it gets to the file "opened".
        QVERIFY(writeScript(bin + "/xdg-open",
                            "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + bin.toUtf8() + "/opened'\n"));
        // bin comes first in PATH, so the fake xdg-open is found before any other.
        qputenv("PATH", (bin + ":" + qEnvironmentVariable("PATH")).toLocal8Bit());
        AppSettings::setValue(Keys::videoFormat, "mp4");
        VideoRecord recorder;
        // grabbing is false because this ffmpeg does not write its output while grabbing.
        QVERIFY(record(recorder, 300, false));
        QVERIFY(TestEnv::waitFor(
            [&] {
                return recorder.captureArea()->isVisible() &&
                       !recorder.captureArea()->pixmap(Qt::ReturnByValue).isNull();
            },
            15000));
        // The still has the fake recording's 320 x 240 size, so it was made from the written file.
        QCOMPARE(recorder.captureArea()->pixmap(Qt::ReturnByValue).size(), QSize(320, 240));
        QVERIFY(!recorder.videoWindow()->isVisible());
        // No still file is left beside the recording.
        QVERIFY(!QFileInfo::exists(recorder.tmpFilePath() + ".jpg"));
        button(recorder, "bt_play_pause")->click();
        QCOMPARE(events.last(),
                 QString("ec=VideoButtons&ea=PlayPause&el=OpenVideoInExternalPlayer"));
        QFile opened(bin + "/opened");
        QVERIFY(TestEnv::waitFor([&] { return opened.exists() && opened.size() > 0; }));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        // The external player is given the recording as a file URL.
        QCOMPARE(QString::fromUtf8(opened.readAll()).trimmed(),
                 QUrl::fromLocalFile(recorder.tmpFilePath()).toString());
        Q_UNUSED(dir);
        // The default ffmpeg is restored so that other tests are not affected.
        FfmpegCommand::setProgramDir(QString());
    }
};

// Creates the application object and runs every private slot in order, with init before each test
// function.
QTEST_MAIN(TestVideoRecording)
#include "tst_videorecording.moc"
