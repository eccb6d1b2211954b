// SPDX-License-Identifier: GPL-3.0-or-later
// With a tray: Zorvane starts in it with no window, as ever. Its own window
// comes with a middle click on the icon, with "zorvane show", and at every
// start once Settings ask for it; closed, it goes back to the tray without a
// question.
#include "e2esession.h"
#include "testenv.h"

#include <QtTest>
#include <memory>

namespace {
const QString home = QStringLiteral("Zorvane Capture");
}

class HomeWindowWithTray : public QObject {
    Q_OBJECT
    std::unique_ptr<E2eSession> s;

    bool homeShown() const
    {
        for (const AppWindow& w : s->visibleWindows()) {
            if (w.name == home)
                return true;
        }
        return false;
    }

    // The window comes to the front; closed, it leaves only the tray.
    bool comesAndGoesBackToTheTray()
    {
        const AppWindow window = s->waitForWindow(home, 30000);
        if (window.isNull() || !s->waitForActive(window, 30000))
            return false;
        s->closeWindow(window);
        return s->waitForWindowGone(window, 30000) && s->waitForOnlyTheTray(30000) &&
               s->app().state() == QProcess::Running;
    }

private slots:
    void init() { s = std::make_unique<E2eSession>(); }
    void cleanup()
    {
        if (QTest::currentTestFailed())
            s->saveArtifacts();
        s.reset();
    }

    void middleClickAndShowCommand()
    {
        s->writeSettings();
        QVERIFY(s->startApp());
        // The tray icon is up, the start-up over: nothing else came.
        QVERIFY(!homeShown());
        QVERIFY(s->waitForOnlyTheTray());

        s->clickTray(2);
        QVERIFY(comesAndGoesBackToTheTray());

        // A second start hands "show" to the running program and ends.
        int status = -1;
        E2eSession::run(TestEnv::binDir() + QStringLiteral("/zorvane"), {QStringLiteral("show")},
                        &status);
        QCOMPARE(status, 0);
        QVERIFY(comesAndGoesBackToTheTray());
    }

    void shownAtStartWhenAsked()
    {
        s->writeSettings({{QStringLiteral("show_window_at_start"), true}});
        QVERIFY(s->startApp());
        QVERIFY(comesAndGoesBackToTheTray());
    }
};

QTEST_MAIN(HomeWindowWithTray)
#include "tst_e2e_home_window_tray.moc"
