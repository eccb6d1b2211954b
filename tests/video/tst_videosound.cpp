// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings with sound from a sound server of the test's own (PipeWire with
// its PulseAudio service): tones played into a null sink (the desktop) and
// into a microphone are found in the recording by their frequencies, alone
// or mixed; a window that flashes while a click sounds shows the sound and
// the picture together, at the start and after a minute; Settings → Video
// lists the microphones; a missing server or microphone is said before
// anything is recorded.
#include "app/appcomposition.h"
#include "app/trayicon.h"
#include "core/appsettings.h"
#include "privatesoundserver.h"
#include "settings/videopage.h"
#include "soundanalysis.h"
#include "video/videoentry.h"
#include "video/videorecord.h"
#include "videotestutil.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace VideoTest;

namespace {

constexpr int desktopTone = 1000;
constexpr int microphoneTone = 440;
// Below this a tone is not there (full scale 32768; the tones are played at
// half of it, mixed at a quarter).
constexpr double heard = 2000;
constexpr double silent = 300;

QPushButton* button(QWidget* recorder, const char* name)
{
    return recorder->findChild<QPushButton*>(name);
}

// Opens a recorder from the tray as a signed-in user does.
VideoRecord* openRecorder(AppComposition& app)
{
    QAction* action = TestEnv::menuEntry(app.tray()->systemTrayMenu(), "&Capture Video");
    if (!action)
        return nullptr;
    action->trigger();
    if (app.video()->recorders().isEmpty())
        return nullptr;
    VideoRecord* recorder = app.video()->recorders().last();
    return QTest::qWaitForWindowExposed(recorder) ? recorder : nullptr;
}

// Sounds a 100 ms click (a 1 kHz burst) into a sink every second through
// pacat, and flashes white for 200 ms as soon as the click is heard on the
// sink's monitor (parec with 10 ms fragments): the flash follows the sound
// as it is in the sound server, a few milliseconds late, whatever the
// player's buffer.
class FlashingWindow : public QWidget {
public:
    static constexpr int rate = 48000;
    static constexpr int leadMs = 200;

    explicit FlashingWindow(const QProcessEnvironment& env)
    {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        for (QProcess* p : {&player, &listener}) {
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        connect(&timer, &QTimer::timeout, this, &FlashingWindow::play);
        connect(&listener, &QProcess::readyReadStandardOutput, this, &FlashingWindow::listen);
        dark.setSingleShot(true);
        connect(&dark, &QTimer::timeout, this, [this] { setFlash(false); });
    }
    ~FlashingWindow() override
    {
        TestEnv::stopProcess(player);
        TestEnv::stopProcess(listener);
    }

    bool start(const QString& sink)
    {
        const QStringList format{"--raw", "--format=s16le", "--rate=48000", "--channels=1"};
        listener.start("parec",
                       format + QStringList{"--latency-msec=10", "--device=" + sink + ".monitor"});
        player.start("pacat", format + QStringList{"--playback", "--device=" + sink});
        if (!listener.waitForStarted(5000) || !player.waitForStarted(5000))
            return false;
        clock.start();
        timer.start(20);
        return true;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), white ? Qt::white : Qt::black);
    }

private:
    void setFlash(bool flash)
    {
        white = flash;
        repaint();
    }

    void play()
    {
        // Written ahead of the clock, so that the player never runs dry.
        const qint64 due = (clock.elapsed() + leadMs) * rate / 1000;
        QByteArray chunk;
        for (; written < due; ++written) {
            const qint64 ms = written * 1000 / rate;
            const qint16 sample =
                ms % 1000 < 100 ? qint16(16000 * qSin(2 * M_PI * 1000 * written / rate)) : 0;
            chunk.append(reinterpret_cast<const char*>(&sample), 2);
        }
        player.write(chunk);
    }

    void listen()
    {
        const QByteArray data = listener.readAllStandardOutput();
        const auto* samples = reinterpret_cast<const qint16*>(data.constData());
        for (int i = 0; i < data.size() / 2; ++i) {
            if (qAbs(int(samples[i])) < 4000) {
                ++quiet;
            } else {
                if (quiet > rate / 2) {
                    setFlash(true);
                    dark.start(200);
                }
                quiet = 0;
            }
        }
    }

    QProcess player;
    QProcess listener;
    QTimer timer;
    QTimer dark;
    QElapsedTimer clock;
    qint64 written = 0;
    int quiet = 0;
    bool white = false;
};

// The times (s, on the file's timeline) at which the middle of area turns
// from dark to bright in the recording's frames.
QVector<double> flashesIn(const QString& file, const QRect& area)
{
    QByteArray out;
    run("ffmpeg",
        {"-v", "error", "-i", file, "-map", "0:v:0", "-vf",
         QString("crop=%1:%2:%3:%4,signalstats,metadata=print:key=lavfi.signalstats.YAVG:"
                 "file=-")
             .arg(area.width())
             .arg(area.height())
             .arg(area.x())
             .arg(area.y()),
         "-f", "null", "-"},
        &out, 120000);
    QVector<double> found;
    double time = 0;
    // A flash that shows in the first frame has no known start.
    bool bright = true;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("frame:")) {
            time = line.mid(line.indexOf("pts_time:") + 9).trimmed().toDouble();
        } else if (line.startsWith("lavfi.signalstats.YAVG=")) {
            const double level = line.mid(23).toDouble();
            if (!bright && level > 160)
                found << time;
            bright = level > 160 || (bright && level > 90);
        }
    }
    return found;
}

// The times (s) at which a click begins: a loud sample after at least half
// a second of quiet.
QVector<double> clicksIn(const QVector<qint16>& samples, int rate)
{
    QVector<double> found;
    // A click cut by the start has no known start.
    int quiet = 0;
    for (int i = 0; i < samples.size(); ++i) {
        if (qAbs(int(samples[i])) > 4000) {
            if (quiet >= rate / 2)
                found << double(i) / rate;
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return found;
}

} // namespace

class TestVideoSound : public QObject {
    Q_OBJECT

    PrivateSoundServer server;

    // Records about seconds with the recorder's button; the recording's
    // file once its preview shows, empty when it failed.
    QString record(VideoRecord* recorder, int ms)
    {
        QSignalSpy preview(recorder, &VideoRecord::previewShown);
        button(recorder, "bt_start_rec")->click();
        if (!TestEnv::waitFor([&] { return button(recorder, "bt_start_rec")->text() == "◼ Stop"; },
                              15000))
            return {};
        QTest::qWait(ms);
        button(recorder, "bt_start_rec")->click();
        if (preview.count() == 0 && !preview.wait(30000))
            return {};
        return recorder->tmpFilePath();
    }

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY2(server.start(), qPrintable(server.error()));
        QVERIFY2(server.addSink("zv_speakers", "Test speakers", true), qPrintable(server.error()));
        QVERIFY(server.addMicrophone("zv_mic", "Test microphone"));
        QVERIFY(server.playTone("zv_speakers", desktopTone));
        QVERIFY(server.playTone("zv_mic_in", microphoneTone));
        server.apply();
        AppSettings::setValue(Keys::token, "sound-token");
        AppSettings::setValue(Keys::userId, "1");
        AppSettings::setValue(Keys::videoFormat, "mp4");
    }

    void cleanupTestCase() { server.stop(); }

    void recordingCarriesTheChosenSound_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("microphone");
        QTest::addColumn<bool>("desktopHeard");
        QTest::addColumn<bool>("microphoneHeard");
        QTest::newRow("desktop") << "desktop"
                                 << "" << true << false;
        QTest::newRow("microphone") << "microphone"
                                    << "zv_mic" << false << true;
        QTest::newRow("both") << "both"
                              << "zv_mic" << true << true;
    }

    void recordingCarriesTheChosenSound()
    {
        QFETCH(QString, choice);
        QFETCH(QString, microphone);
        QFETCH(bool, desktopHeard);
        QFETCH(bool, microphoneHeard);
        AppSettings::setValue(Keys::videoAudio, choice);
        AppSettings::setValue(Keys::videoMicrophone, microphone);
        DialogScript dialogs;
        AppComposition app;
        QPointer<VideoRecord> recorder = openRecorder(app);
        QVERIFY(recorder);
        const QString file = record(recorder, 2500);
        QVERIFY2(!file.isEmpty(), dialogs.asked().isEmpty()
                                      ? "no recording"
                                      : qPrintable(dialogs.asked().first().text));

        QByteArray out;
        QVERIFY(run("ffprobe",
                    {"-v", "error", "-show_entries", "stream=codec_type,codec_name", "-of",
                     "csv=p=0", file},
                    &out));
        QCOMPARE(QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts),
                 QStringList({"h264,video", "aac,audio"}));
        const QVector<qint16> sound = SoundAnalysis::decode(file);
        const double seconds = sound.size() / 8000.0;
        const double video = probe(file).value("duration").toString().toDouble();
        // Sound from the start to the end of the picture.
        QVERIFY2(qAbs(seconds - video) < 0.3,
                 qPrintable(QString("%1 s of sound, %2 s of video").arg(seconds).arg(video)));
        // Judged after the first half-second, where the sound has begun.
        const double desktop = SoundAnalysis::medianToneAmplitude(sound, 8000, desktopTone, 4000);
        const double mic = SoundAnalysis::medianToneAmplitude(sound, 8000, microphoneTone, 4000);
        const double other = SoundAnalysis::medianToneAmplitude(sound, 8000, 700, 4000);
        qInfo("%s: %.1f s; 1 kHz %.0f, 440 Hz %.0f, 700 Hz %.0f", qPrintable(choice), seconds,
              desktop, mic, other);
        QVERIFY(desktopHeard ? desktop > heard : desktop < silent);
        QVERIFY(microphoneHeard ? mic > heard : mic < silent);
        QVERIFY(other < silent);
        // Mixed at equal levels.
        if (desktopHeard && microphoneHeard)
            QVERIFY2(qMax(desktop, mic) / qMin(desktop, mic) < 1.5,
                     qPrintable(QString("%1 / %2").arg(desktop).arg(mic)));
        recorder->close();
    }

    // A flash and its click are within 100 ms of each other at the start
    // of the recording, and a minute later they have not drifted apart by
    // more than that.
    void soundAndPictureStayTogether()
    {
        AppSettings::setValue(Keys::videoAudio, "desktop");
        server.stopTones();
        AppComposition app;
        QPointer<VideoRecord> recorder = openRecorder(app);
        QVERIFY(recorder);
        const QRect captured = recorder->captureGeometry();
        FlashingWindow flashing(server.environment());
        const QRect place(captured.center() - QPoint(60, 60), QSize(120, 120));
        flashing.setGeometry(place);
        flashing.show();
        QVERIFY(QTest::qWaitForWindowExposed(&flashing));
        QVERIFY(flashing.start("zv_speakers"));
        const QString file = record(recorder, 67000);
        QVERIFY(!file.isEmpty());
        QVERIFY(server.playTone("zv_speakers", desktopTone));

        const QRect inFile(place.topLeft() - captured.topLeft() + QPoint(40, 40), QSize(40, 40));
        const QVector<double> flashes = flashesIn(file, inFile);
        const QVector<double> clicks = clicksIn(SoundAnalysis::decode(file, 48000), 48000);
        QVERIFY2(flashes.size() >= 64, qPrintable(QString::number(flashes.size())));
        QVERIFY2(clicks.size() >= 64, qPrintable(QString::number(clicks.size())));
        // Each flash with the click nearest to it; the offsets of the first
        // five seconds and of five seconds a minute later, each by their
        // median: a flash drawn late once (the test's own listener kept
        // waiting) does not count as the recording's fault.
        const auto offsetsFrom = [&](double from) {
            QVector<double> offsets;
            for (const double flash : flashes) {
                if (flash < from || flash >= from + 5)
                    continue;
                double nearest = clicks.first();
                for (const double click : clicks)
                    if (qAbs(click - flash) < qAbs(nearest - flash))
                        nearest = click;
                offsets << nearest - flash;
            }
            std::sort(offsets.begin(), offsets.end());
            return offsets;
        };
        const QVector<double> start = offsetsFrom(0);
        const QVector<double> later = offsetsFrom(flashes.first() + 60);
        QVERIFY2(flashes.first() < 1.5, qPrintable(QString::number(flashes.first())));
        QVERIFY(start.size() >= 4 && later.size() >= 4);
        const double startOffset = start.at(start.size() / 2);
        const double lateOffset = later.at(later.size() / 2);
        qInfo("%d flashes, %d clicks; sound after picture: %.0f ms (%.0f to %.0f) at the start, "
              "%.0f ms (%.0f to %.0f) a minute later",
              int(flashes.size()), int(clicks.size()), startOffset * 1000, start.first() * 1000,
              start.last() * 1000, lateOffset * 1000, later.first() * 1000, later.last() * 1000);
        // The offset measured holds the listener's own delay and where the
        // flash fell between two frames (together some 20 to 60 ms, sound
        // early): the start is judged as it is, a minute later by how far
        // the two have moved apart since.
        QVERIFY2(qAbs(startOffset) <= 0.1, qPrintable(QString::number(startOffset)));
        QVERIFY2(qAbs(lateOffset - startOffset) <= 0.1,
                 qPrintable(QString::number(lateOffset - startOffset)));
        recorder->close();
    }

    void gifHasNoSound()
    {
        AppSettings::setValue(Keys::videoFormat, "gif");
        AppSettings::setValue(Keys::videoAudio, "both");
        AppSettings::setValue(Keys::videoMicrophone, "zv_mic");
        AppComposition app;
        QPointer<VideoRecord> recorder = openRecorder(app);
        QVERIFY(recorder);
        const QString file = record(recorder, 1200);
        AppSettings::setValue(Keys::videoFormat, "mp4");
        QVERIFY(!file.isEmpty());
        QVERIFY(file.endsWith(".gif"));
        QVERIFY(SoundAnalysis::decode(file).isEmpty());
        recorder->close();
    }

    void missingSoundIsSaidBeforeRecording_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("microphone");
        QTest::addColumn<bool>("serverThere");
        QTest::addColumn<QString>("said");
        QTest::newRow("no server") << "desktop"
                                   << "" << false << "No sound server answers";
        QTest::newRow("microphone gone")
            << "both"
            << "zv_unplugged" << true << "The microphone \"zv_unplugged\" is not there";
    }

    void missingSoundIsSaidBeforeRecording()
    {
        QFETCH(QString, choice);
        QFETCH(QString, microphone);
        QFETCH(bool, serverThere);
        QFETCH(QString, said);
        AppSettings::setValue(Keys::videoAudio, choice);
        AppSettings::setValue(Keys::videoMicrophone, microphone);
        // A runtime folder without any sound server in it.
        const QString empty = TestEnv::root() + "/no-sound-server";
        QDir().mkpath(empty);
        QFile::setPermissions(empty, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!serverThere)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(empty));
        DialogScript dialogs;
        AppComposition app;
        QPointer<VideoRecord> recorder = openRecorder(app);
        QVERIFY(recorder);
        button(recorder, "bt_start_rec")->click();
        server.apply();
        QCOMPARE(dialogs.asked().size(), 1);
        QVERIFY2(dialogs.asked().first().text.startsWith(said),
                 qPrintable(dialogs.asked().first().text));
        // Nothing records, nothing is left, and the recorder can try again.
        QVERIFY(!recorder->isRecording());
        QCOMPARE(button(recorder, "bt_start_rec")->text(), QString("• Record"));
        QVERIFY(recorder->tmpFilePath().isEmpty() || !QFile::exists(recorder->tmpFilePath()));
        QVERIFY(QDir(QDir::tempPath())
                    .entryList({"zorvane-video-*"}, QDir::Dirs | QDir::NoDotAndDotDot)
                    .isEmpty());
        recorder->close();
    }

    void settingsListMicrophonesAndGreyOutForGif()
    {
        AppSettings::setValue(Keys::videoAudio, "none");
        AppSettings::setValue(Keys::videoMicrophone, QString());
        VideoPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* sound = page.findChild<QComboBox*>("video_audio");
        auto* microphone = page.findChild<QComboBox*>("video_microphone");
        QCOMPARE(sound->currentData().toString(), QString("none"));
        QVERIFY(!microphone->isEnabled());
        // The default one first, then the server's by their descriptions;
        // no sink's monitor among them.
        QStringList listed;
        for (int i = 0; i < microphone->count(); ++i)
            listed << microphone->itemText(i);
        QCOMPARE(listed, QStringList({"The default microphone", "Test microphone"}));

        sound->setCurrentIndex(sound->findData("both"));
        emit sound->activated(sound->currentIndex());
        QCOMPARE(AppSettings::text(Keys::videoAudio), QString("both"));
        QVERIFY(microphone->isEnabled());
        microphone->setCurrentIndex(1);
        emit microphone->activated(1);
        QCOMPARE(AppSettings::text(Keys::videoMicrophone), QString("zv_mic"));

        // A microphone that goes stays chosen, marked as not connected.
        QVERIFY(server.removeMicrophone("zv_mic"));
        page.listMicrophones();
        QCOMPARE(microphone->currentText(), QString("zv_mic (not connected)"));
        QVERIFY(server.addMicrophone("zv_mic", "Test microphone"));

        auto* box = page.findChild<QGroupBox*>("video_sound");
        QVERIFY(box->isEnabled());
        AppSettings::setValue(Keys::videoFormat, "gif");
        QVERIFY(!box->isEnabled());
        QVERIFY(page.findChild<QLabel*>("video_sound_note")->isVisible());
        AppSettings::setValue(Keys::videoFormat, "mp4");
        QVERIFY(box->isEnabled());
    }

    // Last: the sound server's PulseAudio service ends in the middle of a
    // recording. The user hears of it, the picture goes on to the stop,
    // and the file is finished with the sound it got.
    void soundLostMidwayIsToldAndThePictureGoesOn()
    {
        AppSettings::setValue(Keys::videoFormat, "mp4");
        AppSettings::setValue(Keys::videoAudio, "desktop");
        AppComposition app;
        QPointer<VideoRecord> recorder = openRecorder(app);
        QVERIFY(recorder);
        QSignalSpy preview(recorder.data(), &VideoRecord::previewShown);
        button(recorder, "bt_start_rec")->click();
        QVERIFY(TestEnv::waitFor(
            [&] { return button(recorder, "bt_start_rec")->text() == "◼ Stop"; }, 15000));
        QTest::qWait(1500);
        server.stopPulseService();
        const auto notice = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "recorder_notice" && w->isVisible())
                    return qobject_cast<QMessageBox*>(w);
            return static_cast<QMessageBox*>(nullptr);
        };
        QVERIFY(TestEnv::waitFor([&] { return notice() != nullptr; }, 10000));
        QVERIFY2(notice()->text().startsWith("The sound can't be recorded any more"),
                 qPrintable(notice()->text()));
        QVERIFY(recorder->isRecording());
        QTest::qWait(1500);
        button(recorder, "bt_start_rec")->click();
        QVERIFY(preview.count() == 1 || preview.wait(30000));
        const QString file = recorder->tmpFilePath();
        const double video = probe(file).value("duration").toString().toDouble();
        const QVector<qint16> sound = SoundAnalysis::decode(file);
        qInfo("%.2f s of picture, %.2f s of sound", video, sound.size() / 8000.0);
        QVERIFY2(video > 2.7, qPrintable(QString::number(video)));
        QVERIFY(SoundAnalysis::medianToneAmplitude(sound.mid(0, 8000), 8000, desktopTone, 2000) >
                heard);
        notice()->close();
        recorder->close();
    }
};

QTEST_MAIN(TestVideoSound)
#include "tst_videosound.moc"
