// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop that shows no tray icons (stock GNOME): Zorvane opens its own
// window at start, with the tray menu's entries; they capture, open the
// settings and quit, and closing the window asks before quitting.
#include "e2esession.h"
#include "testenv.h"

#include <QApplication>
#include <QFontMetrics>
#include <QtTest>
#include <memory>

namespace {
const QString home = QStringLiteral("Zorvane Capture");
}

class HomeWindowWithoutTray : public QObject {
    Q_OBJECT
    std::unique_ptr<E2eSession> s;

    // The window as the program starts: shown, with the keyboard, on the
    // first entry (Capture Region).
    AppWindow startAndFindWindow()
    {
        s->writeSettings();
        if (!s->launchApp())
            return {};
        const AppWindow window = s->waitForWindow(home, 30000);
        if (window.isNull() || !s->waitForActive(window, 30000))
            return {};
        return window;
    }

    bool exitedCleanly()
    {
        return s->waitForAppExit(30000) && s->app().exitStatus() == QProcess::NormalExit &&
               s->app().exitCode() == 0;
    }

private slots:
    void init() { s = std::make_unique<E2eSession>(); }
    void cleanup()
    {
        if (QTest::currentTestFailed())
            s->saveArtifacts();
        s.reset();
    }

    void entriesCaptureOpenSettingsAndQuit()
    {
        const AppWindow window = startAndFindWindow();
        QVERIFY(!window.isNull());
        // The whole title fits beside the title bar's buttons.
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY2(window.geometry.width() >=
                     QFontMetrics(bold).horizontalAdvance(QStringLiteral("Zorvane Capture")) +
                         3 * 2 * QFontMetrics(bold).height(),
                 qPrintable(QString::number(window.geometry.width())));

        // Capture Region: the overlay covers the screen; Escape ends it and
        // the window is still there.
        s->key(QStringLiteral("space"));
        const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"), 30000);
        QVERIFY(!overlay.isNull());
        QCOMPARE(overlay.geometry, QRect(0, 0, 1920, 1080));
        QVERIFY(s->waitForActive(overlay, 30000));
        s->key(QStringLiteral("Escape"));
        QVERIFY(s->waitForWindowGone(overlay, 30000));
        QVERIFY(s->waitForActive(window, 30000));

        // Settings, the entry before Quit (the focus goes round from the first).
        s->key(QStringLiteral("shift+Tab"));
        s->key(QStringLiteral("shift+Tab"));
        s->key(QStringLiteral("space"));
        const AppWindow settings = s->waitForWindow(QStringLiteral("Zorvane settings"), 30000);
        QVERIFY(!settings.isNull());
        s->closeWindow(settings);
        QVERIFY(s->waitForWindowGone(settings, 30000));
        QVERIFY(s->waitForActive(window, 30000));

        // Quit, the entry after Settings.
        s->key(QStringLiteral("Tab"));
        s->key(QStringLiteral("space"));
        QVERIFY(exitedCleanly());
    }

    void trayComingLater();

    void closingAsksBeforeQuitting()
    {
        const AppWindow window = startAndFindWindow();
        QVERIFY(!window.isNull());

        // No: the window stays, and so does the program.
        s->closeWindow(window);
        AppWindow question = s->waitForWindow(QStringLiteral("Quit Zorvane?"), 30000);
        QVERIFY(!question.isNull());
        QVERIFY(s->waitForActive(question, 30000));
        s->key(QStringLiteral("n"));
        QVERIFY(s->waitForWindowGone(question, 30000));
        QVERIFY(s->waitForActive(window, 30000));
        QCOMPARE(s->app().state(), QProcess::Running);

        // Yes quits.
        s->closeWindow(window);
        question = s->waitForWindow(QStringLiteral("Quit Zorvane?"), 30000);
        QVERIFY(!question.isNull());
        QVERIFY(s->waitForActive(question, 30000));
        s->key(QStringLiteral("y"));
        QVERIFY(exitedCleanly());
    }
};

// A tray started after the program (a panel that comes late): the icon
// appears in it, the window stays the one there was, and closing it now only
// puts it away, without the question.
void HomeWindowWithoutTray::trayComingLater()
{
    const AppWindow window = startAndFindWindow();
    QVERIFY(!window.isNull());
    QProcess tray;
    tray.start(QStringLiteral("trayer"),
               {"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120",
                "--heighttype", "pixel", "--height", "32", "--SetDockType", "true", "--expand",
                "false"});
    QVERIFY(tray.waitForStarted(10000));
    const AppWindow icon = s->waitForWindow(
        [](const AppWindow& w) {
            return w.geometry.width() <= 64 && w.geometry.height() <= 64 && w.geometry.width() > 1;
        },
        30000);
    const bool iconShown = !icon.isNull();
    int homes = 0;
    for (const AppWindow& w : s->visibleWindows())
        homes += w.name == home ? 1 : 0;
    s->closeWindow(window);
    const bool closedQuietly = s->waitForWindowGone(window, 30000);
    bool asked = false;
    for (const AppWindow& w : s->visibleWindows())
        asked = asked || w.name == QStringLiteral("Quit Zorvane?");
    const bool running = s->app().state() == QProcess::Running;
    TestEnv::stopProcess(tray);
    QVERIFY(iconShown);
    QCOMPARE(homes, 1);
    QVERIFY(!asked);
    QVERIFY(closedQuietly);
    QVERIFY(running);
}

QTEST_MAIN(HomeWindowWithoutTray)
#include "tst_e2e_home_window.moc"
