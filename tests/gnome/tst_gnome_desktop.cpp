// SPDX-License-Identifier: GPL-3.0-or-later
// The built zorvane on a headless stock GNOME desktop (gnomerun): with no
// tray host its own window "Zorvane Capture" is what the user sees; a
// full-screen capture from the command line is pixel for pixel the shell's
// own screenshot; a region dragged on the overlay with the pointer (mutter's
// remote desktop input) is exactly that part of the desktop. The screen is
// read through the shell's screenshots, the captures through the
// desktop portal, as a user's would be.
#include "gnomesession.h"
#include "patternwindow.h"

#include "core/appsettings.h"
#include "settings/desktopshortcuts.h"
#include "video/pipewirerecorder.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QScopeGuard>
#include <QSet>
#include <QElapsedTimer>
#include <QtTest>

namespace {

// The share of the pixels of part that are the toolkit's window colour.
double windowColoured(const QImage& part)
{
    int count = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            count += part.pixel(x, y) == QPalette().color(QPalette::Window).rgb();
    return part.isNull() ? 0 : double(count) / (part.width() * part.height());
}

} // namespace

class GnomeDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(session.leaveOverview());
        desktop = GnomeSession::positionPattern(GnomeSession::outputSize());
        patternWindow = new PatternWindow(desktop);
        patternWindow->showFullScreen();
        QVERIFY(session.moveTo(corner()));
        QVERIFY(desktopShown());
        // A user who once answered GNOME's question with Deny.
        QVERIFY(GnomeSession::answerScreenshotQuestion(QStringLiteral("no")));
        session.writeSettings();
    }

    void cleanupTestCase() { delete patternWindow; }

    // A failed step leaves no overlay behind for the next one (Escape,
    // evdev 1).
    void cleanup()
    {
        if (QTest::currentTestFailed())
            session.key(1);
    }

    // After a Deny, GNOME refused every screenshot at once, with no question
    // and no reason ("The desktop could not take the screenshot."). A capture
    // the user asks for now brings the question back, with a notice saying
    // that it comes from Zorvane and what to answer; a second Deny is named
    // as the reason, and Allow lets the capture through and is kept.
    void screenshotQuestionAskedAgainAndExplained()
    {
        QProcess notices;
        notices.start(QStringLiteral("dbus-monitor"),
                      {QStringLiteral("--session"),
                       QStringLiteral("type='method_call',destination='org.freedesktop."
                                      "Notifications',member='Notify'")});
        QVERIFY(notices.waitForStarted());
        const QString file = QDir(TestEnv::root()).filePath(QStringLiteral("question.png"));
        // The question's buttons, in the middle of a 1920x1080 screen.
        const QPoint deny(835, 637), allow(1081, 637);
        const QRect title(QPoint(900, 455), QSize(120, 30));
        for (const bool allowed : {false, true}) {
            QProcess command;
            command.setProcessChannelMode(QProcess::MergedChannels);
            command.start(TestEnv::binDir() + QStringLiteral("/zorvane"),
                          {QStringLiteral("capture"), QStringLiteral("full"),
                           QStringLiteral("--path"), file});
            QVERIFY(TestEnv::waitFor(
                [&] {
                    const QImage now = GnomeSession::screenshot();
                    return !now.isNull() && now.copy(title) != desktop.copy(title);
                },
                30000));
            // The dialog takes clicks once it has faded in.
            QTest::qWait(500);
            const QPoint button = allowed ? allow : deny;
            QVERIFY(session.drag(button, button, 1));
            QVERIFY(command.waitForFinished(60000));
            const QString said = QString::fromLocal8Bit(command.readAll());
            if (allowed) {
                QVERIFY2(command.exitCode() == 0, qPrintable(said));
                QCOMPARE(QImage(file).size(), desktop.size());
                QCOMPARE(GnomeSession::screenshotAnswer(), QStringLiteral("yes"));
            } else {
                QVERIFY(command.exitCode() != 0);
                QVERIFY2(said.contains(QStringLiteral("was answered Deny")), qPrintable(said));
                QCOMPARE(GnomeSession::screenshotAnswer(), QStringLiteral("no"));
            }
        }
        QVERIFY(session.moveTo(corner()));
        const QString shown = QString::fromLocal8Bit(notices.readAllStandardOutput());
        TestEnv::stopProcess(notices);
        QCOMPARE(shown.count(QStringLiteral("GNOME asks whether Zorvane may take screenshots")), 2);
        // The notices' banners are gone before the next case looks.
        QVERIFY(desktopShown());
    }

    // A part of the screen recorded through GNOME's screen cast: GNOME asks
    // which monitor to share (chosen with the pointer, "Remember this
    // selection" left on), the MP4's frames show that part of the desktop,
    // and the next recording starts without asking again.
    void screenRecordedThroughGnomesScreenCast()
    {
        const QRect area(200, 120, 640, 360);
        AppSettings::setValue(Keys::screenCastToken, QString());
        PipeWireRecorder recorder;
        QSignalSpy started(&recorder, &ScreenRecorder::started);
        QSignalSpy ended(&recorder, &ScreenRecorder::ended);
        QSignalSpy failed(&recorder, &ScreenRecorder::failed);
        QString error;
        QVERIFY2(recorder.start(QStringLiteral("mp4"), QStringLiteral("25"), area, &error),
                 qPrintable(error));
        // A failed step leaves no question on screen for the next case: the
        // recorder gives up its request, and the desktop closes its dialog.
        auto giveUp = qScopeGuard([&] { recorder.stop(); });
        // The question in the middle of the screen, until two screenshots
        // agree on it.
        QRect dialog;
        QVERIFY(TestEnv::waitFor(
            [&] {
                const QRect now =
                    GnomeSession::changedArea(stillDesktop, GnomeSession::screenshot());
                const bool settled = now == dialog && now.width() > 400 && now.height() > 200;
                dialog = now;
                if (!settled)
                    QTest::qWait(300);
                return settled;
            },
            30000));
        qInfo() << "share dialog at" << dialog;
        // The monitor's row, then Share in the title bar (the changed area
        // holds the dialog's shadow too: placed from its centre).
        const QPoint row = dialog.center() + QPoint(-170, 26);
        const QPoint share = dialog.center() + QPoint(212, -127);
        // A person reads the question before clicking: the monitor's name
        // is written in its row, and two screenshots agree on it.
        const QRect name(row - QPoint(20, 8), QSize(120, 16));
        QImage unchosen, lastName;
        QVERIFY(TestEnv::waitFor(
            [&] {
                unchosen = GnomeSession::screenshot();
                const QImage line = unchosen.copy(name);
                QSet<QRgb> colours;
                for (int y = 0; y < line.height(); ++y)
                    for (int x = 0; x < line.width(); ++x)
                        colours.insert(line.pixel(x, y));
                const bool settled = colours.size() > 2 && line == lastName;
                lastName = line;
                if (!settled)
                    QTest::qWait(300);
                return settled;
            },
            30000));
        QVERIFY(session.drag(row, row, 1));
        // Share turns from pale to full colour once a monitor is chosen.
        QImage chosen;
        QVERIFY2(TestEnv::waitFor(
                     [&] {
                         chosen = GnomeSession::screenshot();
                         return chosen.pixel(share) != unchosen.pixel(share);
                     },
                     10000),
                 qPrintable(chosen.save(QDir(TestEnv::root()).filePath(
                                QStringLiteral("share-unchosen.png")))
                                ? QStringLiteral("the dialog in share-unchosen.png")
                                : QString()));
        QVERIFY(session.drag(share, share, 1));
        QVERIFY(session.moveTo(corner()));
        QVERIFY(TestEnv::waitFor([&] { return !started.isEmpty() || !failed.isEmpty(); }, 90000));
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
        QVERIFY(!AppSettings::text(Keys::screenCastToken).isEmpty());
        giveUp.dismiss();
        QTest::qWait(2000);
        QVERIFY(recorder.stop());
        QVERIFY(ended.wait(30000));
        QVERIFY(recorder.wroteRecording());
        const QString still = QDir(TestEnv::root()).filePath(QStringLiteral("cast.png"));
        int code = -1;
        GnomeSession::run(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"),
                           QStringLiteral("1"), QStringLiteral("-i"), recorder.filePath(),
                           QStringLiteral("-frames:v"), QStringLiteral("1"), still},
                          &code);
        QCOMPARE(code, 0);
        const QImage frame = QImage(still).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(frame.size(), area.size());
        // H.264's losses aside, the frame is that part of the desktop.
        const QImage expected = stillDesktop.copy(area);
        qint64 difference = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb a = frame.pixel(x, y), b = expected.pixel(x, y);
                difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) +
                              qAbs(qBlue(a) - qBlue(b));
            }
        const double perChannel = double(difference) / (3.0 * frame.width() * frame.height());
        qInfo("frame differs by %.1f per channel on average", perChannel);
        QVERIFY(perChannel < 12);
        recorder.discard();

        // The kept answer: no question the second time.
        QSignalSpy startedAgain(&recorder, &ScreenRecorder::started);
        QVERIFY(recorder.start(QStringLiteral("mp4"), QStringLiteral("25"), area, &error));
        QVERIFY(startedAgain.wait(60000));
        QTest::qWait(1000);
        QVERIFY(recorder.stop());
        QVERIFY(ended.wait(30000));
        QVERIFY(recorder.wroteRecording());
        recorder.discard();
        QVERIFY(desktopShown());
    }

    // Without a tray host the program's own window comes up at start, and
    // the shell shows it over the desktop.
    void windowShownWithoutTray()
    {
        QVERIFY(session.startApp());
        QRect shown;
        QImage last;
        // Until two screenshots agree on a window-sized change.
        const bool settled = TestEnv::waitFor(
            [&] {
                const QImage now = GnomeSession::screenshot();
                const QRect changed = GnomeSession::changedArea(desktop, now);
                const bool same = !last.isNull() && now == last;
                last = now;
                shown = changed;
                return same && changed.width() > 100 && changed.height() > 100;
            },
            30000);
        last.save(QDir(TestEnv::root()).filePath(QStringLiteral("home.png")));
        qInfo() << "home window on screen at" << shown;
        QVERIFY(settled);
        // A window of buttons: mostly the window colour, text between.
        const double coloured = windowColoured(last.copy(shown));
        QVERIFY2(coloured > 0.6, qPrintable(QString::number(coloured)));
        QVERIFY(shown.width() < 800 && shown.height() < 900);
        homeArea = shown;
    }

    // "zorvane capture full --path FILE" from a terminal: the picture is
    // the shell's own screenshot of the still desktop, pixel for pixel.

    void fullScreenEqualsShellScreenshot()
    {
        const QImage taken = GnomeSession::captureFullFromCommandLine();
        // The program's own window stays out of the picture.
        QVERIFY2(taken == stillDesktop,
                 qPrintable(GnomeSession::describeDifference(stillDesktop, taken)));
    }

    // "zorvane capture region --path FILE": the overlay comes up, a
    // rectangle is dragged with the pointer, and the file holds exactly
    // that part of the desktop (which the program's window covered in
    // part: it stays out). The window is back afterwards.
    void regionDraggedOnOverlay()
    {
        const QString file = QDir(TestEnv::root()).filePath(QStringLiteral("region.png"));
        QProcess command;
        command.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer clock;
        clock.start();
        command.start(
            TestEnv::binDir() + QStringLiteral("/zorvane"),
            {QStringLiteral("capture"), QStringLiteral("region"), QStringLiteral("--path"), file});
        // The overlay dims the frozen desktop: away from its hint, loupe
        // and crosshair the screen no longer shows the pattern.
        const QRect probe(QPoint(900, 500), QSize(40, 40));
        qint64 looked = 0;
        QVERIFY(TestEnv::waitFor(
            [&] {
                looked = clock.elapsed();
                const QImage now = GnomeSession::screenshot();
                return !now.isNull() && now.copy(probe) != desktop.copy(probe);
            },
            30000));
        qInfo() << "overlay on screen" << looked << "to" << clock.elapsed()
                << "ms after the command started";
        // As a person does, the drag starts once the overlay follows the
        // pointer (its crosshair moves with it): a press that comes before
        // the overlay has the pointer is lost.
        const QRect region(QPoint(100, 100), QPoint(600, 400));
        const QRect around(region.topLeft() - QPoint(30, 30), QSize(60, 60));
        const QImage unmoved = GnomeSession::screenshot();
        int nudge = 0;
        QVERIFY(TestEnv::waitFor(
            [&] {
                if (!session.moveTo(region.topLeft() + QPoint(nudge++ % 2, 0)))
                    return false;
                const QImage now = GnomeSession::screenshot();
                return !now.isNull() && now.copy(around) != unmoved.copy(around);
            },
            30000));
        QVERIFY(session.drag(region.topLeft(), region.bottomRight()));
        QVERIFY(session.moveTo(corner()));
        QVERIFY(command.waitForFinished(60000));
        QCOMPARE(command.exitCode(), 0);
        const QImage taken = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(taken.size(), region.size());
        QVERIFY(taken == stillDesktop.copy(region));
        QVERIFY(TestEnv::waitFor(
            [&] {
                return GnomeSession::changedArea(stillDesktop, GnomeSession::screenshot()) ==
                       homeArea;
            },
            30000));
    }

#if ZORVANE_GNOME_KEY_TEST
    // GNOME lets no program take keys: Settings offers to put Zorvane's into
    // GNOME's own keyboard shortcuts. Written there, Print (pressed through
    // mutter's input) opens the overlay of the running copy; taken out
    // again, the user's own list is as it was.
    void keysBoundInGnomeOpenTheOverlay()
    {
        const QString user = QStringLiteral(
            "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/");
        QVERIFY(gsettings({"set", "org.gnome.settings-daemon.plugins.media-keys",
                           "custom-keybindings", "['" + user + "']"}));
        // The settings daemon takes its keys from the shell over the bus
        // (GrabAccelerators) and hears them pressed (AcceleratorActivated):
        // watched, so that Print is pressed once the grab is in place.
        QProcess bus;
        bus.start(QStringLiteral("dbus-monitor"),
                  {QStringLiteral("--session"), QStringLiteral("type='method_call',member='GrabAccelerators'"),
                   QStringLiteral("type='method_call',member='GrabAccelerator'"),
                   QStringLiteral("type='method_return'"),
                   QStringLiteral("type='signal',member='AcceleratorActivated'"),
                   QStringLiteral("type='method_call',member='Ping'")});
        QVERIFY(bus.waitForStarted());
        // Listening once it sees a ping of ours.
        QByteArray seen;
        QVERIFY(TestEnv::waitFor(
            [&] {
                QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
                QTest::qWait(100);
                seen += bus.readAllStandardOutput();
                return seen.contains("member=Ping");
            },
            10000));
        seen.clear();
        QString error;
        QVERIFY2(DesktopShortcuts::addToGnome(&error, TestEnv::binDir() + "/zorvane"),
                 qPrintable(error));
        const QString region = QStringLiteral(
            "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:"
            "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/zorvane-region/");
        QCOMPARE(gsettingsValue({"get", region, "binding"}), QStringLiteral("'Print'"));
        QVERIFY(gsettingsValue({"get", region, "command"}).endsWith("/zorvane --capture-region'"));
        QVERIFY(DesktopShortcuts::inGnome());
        QCOMPARE(gsettingsValue({"get", "org.gnome.shell.keybindings", "show-screenshot-ui"}),
                 QStringLiteral("@as []"));

        // The grab of Print asked for, and the shell's answer to it.
        QByteArray replySerial;
        QVERIFY2(TestEnv::waitFor(
                     [&] {
                         seen += bus.readAllStandardOutput();
                         if (replySerial.isEmpty()) {
                             const int at = seen.indexOf("string \"Print\"");
                             const int call = seen.lastIndexOf("member=GrabAccelerator", at);
                             if (at < 0 || call < 0)
                                 return false;
                             const int serial = seen.lastIndexOf(" serial=", call);
                             replySerial = "reply_serial=" +
                                           seen.mid(serial + 8, seen.indexOf(' ', serial + 8) -
                                                                    serial - 8);
                         }
                         return seen.contains(replySerial);
                     },
                     30000),
                 seen.right(2000).constData());
        const QRect probe(QPoint(900, 500), QSize(40, 40));
        const auto overlayShown = [&] {
            const QImage now = GnomeSession::screenshot();
            return !now.isNull() && now.copy(probe) != desktop.copy(probe);
        };
        QElapsedTimer clock;
        clock.start();
        QVERIFY(session.key(99)); // Print (KEY_SYSRQ)
        const bool opened = TestEnv::waitFor(overlayShown, 30000);
        seen += bus.readAllStandardOutput();
        TestEnv::stopProcess(bus);
        QVERIFY2(opened, seen.contains("AcceleratorActivated")
                             ? "the settings daemon heard Print, but no overlay came"
                             : "Print never reached the settings daemon");
        qInfo() << "Print to the overlay on screen:" << clock.elapsed() << "ms";
        // Escape ends it. An earlier press that reached the program late
        // opens the overlay once more: that one goes with Escape too.
        QVERIFY(TestEnv::waitFor(
            [&] {
                if (overlayShown()) {
                    session.key(1); // Escape
                    return false;
                }
                return GnomeSession::changedArea(stillDesktop, GnomeSession::screenshot()) ==
                       homeArea;
            },
            30000));

        QVERIFY2(DesktopShortcuts::removeFromGnome(&error), qPrintable(error));
        QVERIFY(!DesktopShortcuts::inGnome());
        QCOMPARE(gsettingsValue({"get", "org.gnome.settings-daemon.plugins.media-keys",
                                 "custom-keybindings"}),
                 "['" + user + "']");
        // GNOME's own screenshot key was set aside meanwhile and is back.
        QCOMPARE(gsettingsValue({"get", "org.gnome.shell.keybindings", "show-screenshot-ui"}),
                 QStringLiteral("['Print']"));
    }

#endif

private:
    static QString gsettingsValue(const QStringList& args)
    {
        QProcess run;
        run.start(QStringLiteral("gsettings"), args);
        run.waitForFinished(10000);
        return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    }
    static bool gsettings(const QStringList& args)
    {
        QProcess run;
        run.start(QStringLiteral("gsettings"), args);
        return run.waitForFinished(10000) && run.exitCode() == 0;
    }

    static QPoint corner()
    {
        const QSize size = GnomeSession::outputSize();
        return QPoint(size.width() - 1, size.height() - 1);
    }

    // Waits until the screen shows the pattern and nothing else: the
    // shell's screenshot of it is kept as the still desktop.
    bool desktopShown()
    {
        QImage now;
        const bool shown = TestEnv::waitFor(
            [&] {
                now = GnomeSession::screenshot();
                return now == desktop;
            },
            30000);
        if (!shown)
            now.save(QDir(TestEnv::root()).filePath(QStringLiteral("not-desktop.png")));
        stillDesktop = now;
        return shown;
    }

    GnomeSession session;
    QImage desktop;
    QImage stillDesktop;
    QRect homeArea;
    PatternWindow* patternWindow = nullptr;
};

QTEST_MAIN(GnomeDesktop)
#include "tst_gnome_desktop.moc"
