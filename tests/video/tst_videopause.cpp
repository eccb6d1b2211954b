// SPDX-License-Identifier: GPL-3.0-or-later
// Pausing a recording and muting its sound, on X11 with a sound server of
// the test's own playing a tone into the desktop's speakers: the paused
// time is left out of the file and its sound stays as long as its picture;
// a muted stretch is silent in the file with the tone on either side; the
// level meter moves with the tone and stands still while muted or silent;
// a recording whose program dies while paused is finished from its parts.
#include "core/appsettings.h"
#include "privatesoundserver.h"
#include "soundanalysis.h"
#include "video/ffmpegsession.h"
#include "video/soundmeter.h"
#include "video/unfinishedmark.h"
#include "video/videorecord.h"
#include "videotestutil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <cstdio>

using namespace VideoTest;

namespace {

constexpr int tone = 1000;
constexpr double heard = 2000;
constexpr double silent = 300;
constexpr int rate = 8000;

QPushButton* button(QWidget* recorder, const char* name)
{
    return recorder->findChild<QPushButton*>(name);
}

// A click on the middle of a button of the recorder, through the X server.
bool press(QWidget* recorder, const char* name)
{
    QPushButton* b = button(recorder, name);
    return b && b->isVisible() && b->isEnabled() &&
           click(b->mapToGlobal(b->rect().center()));
}

double durationOf(const QString& file)
{
    return probe(file).value("duration").toString().toDouble();
}

// The tone's strength in [from, to) seconds of sound.
double toneIn(const QVector<qint16>& sound, double from, double to)
{
    const int start = qMax(0, int(from * rate));
    const int count = qMin(sound.size() - start, int((to - from) * rate));
    return count >= rate / 50 ? SoundAnalysis::toneAmplitude(sound, rate, tone, start, count) : 0;
}

// The longest stretch in [from, to) seconds where the tone is not heard,
// in 50 ms steps.
double longestHole(const QVector<qint16>& sound, double from, double to)
{
    double longest = 0;
    double hole = 0;
    for (double at = from; at + 0.05 <= to; at += 0.05) {
        hole = toneIn(sound, at, at + 0.05) < heard / 2 ? hole + 0.05 : 0;
        longest = qMax(longest, hole);
    }
    return longest;
}

} // namespace

class TestVideoPause : public QObject {
    Q_OBJECT

    PrivateSoundServer server;
    QPointer<VideoRecord> recorder;
    QElapsedTimer recordClock;

    bool startRecording()
    {
        if (!press(recorder, "bt_start_rec"))
            return false;
        const bool shown = TestEnv::waitFor(
            [&] { return button(recorder, "bt_start_rec")->text() == "◼ Stop"; }, 15000);
        recordClock.start();
        return shown;
    }

    // Clicks the pause button and waits until the recorder says it is
    // paused (or goes on).
    bool togglePause(bool pause)
    {
        return press(recorder, "bt_pause") && TestEnv::waitFor(
                                                  [&] {
                                                      return recorder->isPaused() == pause &&
                                                             button(recorder, "bt_pause")
                                                                 ->isEnabled();
                                                  },
                                                  15000);
    }

    QString stopRecording()
    {
        QSignalSpy preview(recorder.data(), &VideoRecord::previewShown);
        if (!press(recorder, "bt_start_rec"))
            return {};
        if (preview.count() == 0 && !preview.wait(60000))
            return {};
        return recorder->tmpFilePath();
    }

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY2(server.start(), qPrintable(server.error()));
        QVERIFY2(server.addSink("zv_speakers", "Test speakers", true), qPrintable(server.error()));
        QVERIFY(server.playTone("zv_speakers", tone));
        server.apply();
        AppSettings::setValue(Keys::videoFormat, "mp4");
        AppSettings::setValue(Keys::videoFramerate, "25");
        AppSettings::setValue(Keys::videoAudio, "desktop");
    }

    void init()
    {
        recorder = new VideoRecord;
        recorder->move(60, 40);
        recorder->show();
        QVERIFY(QTest::qWaitForWindowExposed(recorder));
    }

    void cleanup()
    {
        if (recorder)
            recorder->close();
        QTRY_VERIFY(!recorder);
    }

    void cleanupTestCase() { server.stop(); }

    // Recorded 2 s, paused 3 s, recorded 2 s: about 4 s of picture and as
    // much sound, the tone all through, and the clock stood while paused.
    void pausedTimeIsLeftOut()
    {
        QVERIFY(button(recorder, "bt_pause")->isHidden());
        QVERIFY(startRecording());
        QVERIFY(button(recorder, "bt_pause")->isVisible());
        QTest::qWait(2000);
        const qint64 firstPartMs = recordClock.elapsed();
        QVERIFY(togglePause(true));
        QCOMPARE(button(recorder, "bt_pause")->text(), QString("► Resume"));
        const int secondsAtPause = recorder->secondsRecorded();
        QTest::qWait(3000);
        QCOMPARE(recorder->secondsRecorded(), secondsAtPause);
        QVERIFY(recorder->isRecording());
        QElapsedTimer resumed;
        resumed.start();
        QVERIFY(togglePause(false));
        QCOMPARE(button(recorder, "bt_pause")->text(), QString("❚❚ Pause"));
        QTest::qWait(2000);
        const qint64 recordedMs = firstPartMs + resumed.elapsed();
        const qint64 wallMs = recordClock.elapsed();
        const QString file = stopRecording();
        QVERIFY(!file.isEmpty());

        const double video = durationOf(file);
        const QVector<qint16> sound = SoundAnalysis::decode(file);
        const double audio = sound.size() / double(rate);
        const double firstPart = firstPartMs / 1000.0;
        const double hole = longestHole(sound, 0.6, audio - 0.3);
        qInfo("recorded %.2f s of %.2f s: %.2f s of picture, %.2f s of sound, longest hole in "
              "the tone %.2f s",
              recordedMs / 1000.0, wallMs / 1000.0, video, audio, hole);
        // What was recorded, less the moments ffmpeg takes to start grabbing
        // again; never the three paused seconds.
        QVERIFY2(video > recordedMs / 1000.0 - 1.0 && video < recordedMs / 1000.0 + 0.5,
                 qPrintable(QString::number(video)));
        QVERIFY(video < wallMs / 1000.0 - 2.5);
        QVERIFY2(qAbs(audio - video) < 0.3, qPrintable(QString("%1 / %2").arg(audio).arg(video)));
        // The tone before the pause and after it. As at the start of a
        // recording, the sound server's sound reaches a part a moment after
        // its first frames: no longer a hole than that at the joint.
        QVERIFY(toneIn(sound, 0.6, firstPart - 0.6) > heard);
        QVERIFY(toneIn(sound, firstPart + 0.8, audio - 0.3) > heard);
        QVERIFY2(hole < 0.8, qPrintable(QString::number(hole)));
        // An ordinary MP4: the parts went into one file.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList({"part*"}, QDir::Files), QStringList());
    }

    // Muted after 2 s for 2.5 s, then the tone again, then no tone.
    void muteSilencesItsStretchAndTheMeterFollows()
    {
        QVERIFY(startRecording());
        SoundMeter* meter = recorder->soundMeter();
        QVERIFY(meter->isVisible());
        QVERIFY(button(recorder, "bt_mute")->isVisible());
        QVERIFY(TestEnv::waitFor([&] { return meter->level() > 0.2; }, 5000));
        QTest::qWait(2000 - int(recordClock.elapsed()));
        const double muteAt = recordClock.elapsed() / 1000.0;
        QVERIFY(press(recorder, "bt_mute"));
        QTRY_COMPARE(button(recorder, "bt_mute")->text(), QString("Unmute"));
        QCOMPARE(meter->level(), 0.0);
        // Still while muted, though the tone plays on.
        QSignalSpy moved(meter, &SoundMeter::levelChanged);
        QTest::qWait(2500);
        QCOMPARE(moved.count(), 0);
        const double unmuteAt = recordClock.elapsed() / 1000.0;
        QVERIFY(press(recorder, "bt_mute"));
        QTRY_COMPARE(button(recorder, "bt_mute")->text(), QString("Mute"));
        QVERIFY(TestEnv::waitFor([&] { return meter->level() > 0.2; }, 5000));
        QTest::qWait(1500);
        const double toneEnd = recordClock.elapsed() / 1000.0;
        server.stopTones();
        // Still when nothing sounds.
        QVERIFY(TestEnv::waitFor([&] { return meter->level() < 0.01; }, 5000));
        moved.clear();
        QTest::qWait(500);
        QVERIFY(meter->level() < 0.01);
        const QString file = stopRecording();
        QVERIFY(server.playTone("zv_speakers", tone));
        QVERIFY(!file.isEmpty());
        QVERIFY(meter->isHidden());

        const QVector<qint16> sound = SoundAnalysis::decode(file);
        // The file starts a little after the button said Stop: its times are
        // those of the clock, less up to half a second.
        const double before = toneIn(sound, 0.5, muteAt - 0.6);
        const double muted = toneIn(sound, muteAt + 0.3, unmuteAt - 0.6);
        const double after = toneIn(sound, unmuteAt + 0.4, toneEnd - 0.6);
        qInfo("muted %.2f to %.2f s, tone to %.2f s: %.0f before, %.0f muted, %.0f after", muteAt,
              unmuteAt, toneEnd, before, muted, after);
        QVERIFY(before > heard);
        QVERIFY(muted < silent);
        QVERIFY(after > heard);
        QVERIFY(qAbs(sound.size() / double(rate) - durationOf(file)) < 0.3);
    }

    void gifHasNeitherPauseNorSound()
    {
        recorder->changeFormat("gif");
        QVERIFY(startRecording());
        QVERIFY(button(recorder, "bt_pause")->isHidden());
        QVERIFY(button(recorder, "bt_mute")->isHidden());
        QVERIFY(recorder->soundMeter()->isHidden());
        QTest::qWait(1500);
        QVERIFY(!stopRecording().isEmpty());
        recorder->changeFormat("mp4");
    }

    // The program dies while paused after two parts: a later start finds the
    // recording left and joins the parts into one MP4.
    void killedWhilePausedIsFinishedFromItsParts()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_PAUSED_CHILD", "1");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted());
        QByteArray said;
        QVERIFY(TestEnv::waitFor(
            [&] {
                said += child.readAllStandardOutput();
                return said.contains('\n') || child.state() == QProcess::NotRunning;
            },
            60000));
        QVERIFY2(said.startsWith("paused "), said.constData());
        const QString file = QString::fromLocal8Bit(said.mid(7).trimmed());
        const QString folder = QFileInfo(file).path();
        QCOMPARE(QDir(folder).entryList({"*.mp4"}, QDir::Files).size(), 2);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        QVERIFY(UnfinishedMark::leftovers().contains(folder));

        FfmpegSession next;
        QSignalSpy ended(&next, &ScreenRecorder::ended);
        QVERIFY(next.adopt(folder));
        QVERIFY(ended.wait(60000));
        QVERIFY(next.wroteRecording());
        QCOMPARE(next.filePath(), file);
        const double video = durationOf(file);
        const double audio = SoundAnalysis::decode(file).size() / double(rate);
        qInfo("left: %.2f s of picture, %.2f s of sound", video, audio);
        // Two parts of about 1.5 s each.
        QVERIFY2(video > 2.0 && video < 3.5, qPrintable(QString::number(video)));
        QVERIFY(qAbs(audio - video) < 0.3);
        QVERIFY(!UnfinishedMark::leftovers().contains(folder));
        next.discard();
    }
};

// The program that dies while paused: records two parts of 1.5 s with a
// pause between them, says where, and waits to be killed.
static int pausedChild()
{
    FfmpegSession session;
    QString error;
    QEventLoop loop;
    QObject::connect(&session, &ScreenRecorder::paused, &loop, &QEventLoop::quit);
    QObject::connect(&session, &ScreenRecorder::started, &loop, &QEventLoop::quit);
    QObject::connect(&session, &ScreenRecorder::resumed, &loop, &QEventLoop::quit);
    if (!session.start("mp4", "25", QRect(0, 0, 320, 240), &error))
        return 1;
    loop.exec();
    QTest::qWait(1500);
    session.pause();
    loop.exec();
    session.resume();
    loop.exec();
    QTest::qWait(1500);
    session.pause();
    loop.exec();
    std::printf("paused %s\n", qPrintable(session.filePath()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZV_PAUSED_CHILD"))
        return pausedChild();
    TestVideoPause test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_videopause.moc"
