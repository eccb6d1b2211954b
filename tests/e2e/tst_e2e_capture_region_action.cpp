// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop entry's "Capture region" action: its command asks the
// running instance for the region overlay and ends at once, without a
// second tray icon; with no instance running it starts one that opens the
// overlay by itself.
#include "e2escenario.h"
#include "testenv.h"

#include <QSettings>
#include <QtTest>

namespace {

// The action's command line from the desktop entry as the build made it
// for installation, program first.
QStringList actionCommand()
{
    QSettings entry(TestEnv::binDir() + QStringLiteral("/../packaging/org.zorvane.Zorvane.desktop"),
                    QSettings::IniFormat);
    return entry.value(QStringLiteral("Desktop Action CaptureRegion/Exec"))
        .toString()
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class CaptureRegionAction : public E2eScenario {
    Q_OBJECT

private slots:
    void runningInstanceOpensTheOverlay()
    {
        const QStringList command = actionCommand();
        // The installed program by its full path (KWin grants its
        // screenshots to the program the entry names so).
        QVERIFY2(QFileInfo(command.value(0)).isAbsolute() &&
                     QFileInfo(command.value(0)).fileName() == QLatin1String("zorvane"),
                 qPrintable(command.join(' ')));
        int code = -1;
        E2eSession::run(TestEnv::binDir() + QStringLiteral("/zorvane"), command.mid(1), &code,
                        10000);
        QCOMPARE(code, 0);
        const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"));
        QVERIFY(!overlay.isNull());
        QVERIFY(s->waitForActive(overlay));
        s->key(QStringLiteral("Escape"));
        QVERIFY(s->waitForWindowGone(QStringLiteral("SelectRegion")));
        // Still one program: only its tray icon is left.
        QVERIFY(s->waitForOnlyTheTray());
    }

    void withoutAnInstanceOneStartsAndCaptures()
    {
        QVERIFY(s->chooseFromTrayMenu({QStringLiteral("q")}));
        QVERIFY(s->waitForAppExit(15000));

        QProcess started;
        started.start(TestEnv::binDir() + QStringLiteral("/zorvane"), actionCommand().mid(1));
        QVERIFY(started.waitForStarted());
        const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"));
        QVERIFY(!overlay.isNull());
        QCOMPARE(started.state(), QProcess::Running);
        started.terminate();
        QVERIFY(started.waitForFinished(10000));
    }
};

QTEST_MAIN(CaptureRegionAction)
#include "tst_e2e_capture_region_action.moc"
