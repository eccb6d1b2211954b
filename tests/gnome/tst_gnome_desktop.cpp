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

#include "settings/desktopshortcuts.h"
#include "testenv.h"

#include <QDir>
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
        QVERIFY(GnomeSession::allowScreenshots());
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

        const QRect probe(QPoint(900, 500), QSize(40, 40));
        const auto overlayShown = [&] {
            const QImage now = GnomeSession::screenshot();
            return !now.isNull() && now.copy(probe) != desktop.copy(probe);
        };
        QElapsedTimer clock;
        int presses = 0;
        // The media-keys daemon takes its grabs a moment after the change:
        // a press before that does nothing, so Print is pressed again until
        // the overlay comes (each press given time for a slow start).
        QVERIFY(TestEnv::waitFor(
            [&] {
                clock.start();
                ++presses;
                if (!session.key(99)) // Print (KEY_SYSRQ)
                    return false;
                return TestEnv::waitFor(overlayShown, 10000);
            },
            60000));
        qInfo() << "Print to the overlay on screen:" << clock.elapsed() << "ms, press" << presses;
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
