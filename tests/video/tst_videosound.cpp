// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings with sound from a sound server of the test's own (PipeWire with
// its PulseAudio service): tones played into a null sink (the desktop) and
// into a microphone are found in the recording by their frequencies, alone
// or mixed; Settings → Video lists the microphones; a missing server or
// microphone is said before anything is recorded.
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
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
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
        QVERIFY(server.addSink("zv_speakers", "Test speakers", true));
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
        const double desktop = SoundAnalysis::toneAmplitude(sound, 8000, desktopTone, 4000);
        const double mic = SoundAnalysis::toneAmplitude(sound, 8000, microphoneTone, 4000);
        const double other = SoundAnalysis::toneAmplitude(sound, 8000, 700, 4000);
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
};

QTEST_MAIN(TestVideoSound)
#include "tst_videosound.moc"
