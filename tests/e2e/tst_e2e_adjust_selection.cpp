// SPDX-License-Identifier: GPL-3.0-or-later
// With "Adjust the selection before taking it" on, the release leaves the
// selection on the overlay with eight handles: a handle resizes it, a drag
// inside moves it, the arrow keys nudge it (Shift: 10 pixels), Enter takes
// it and Escape gives it up. Driven through "zorvane capture region --raw".
#include "desktoppattern.h"
#include "e2escenario.h"
#include "testenv.h"

#include <QtTest>

class AdjustSelection : public E2eScenario {
    Q_OBJECT

    QProcess command;

    bool startRegionCapture()
    {
        s->writeSettings({{QStringLiteral("adjustableSelection"), true}});
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
        s->moveMouse(QPoint(1500, 900));
        command.start(TestEnv::binDir() + QStringLiteral("/zorvane"),
                      {QStringLiteral("capture"), QStringLiteral("region"), QStringLiteral("--raw"),
                       QStringLiteral("--no-pointer")});
        // Running, not still "starting", by the time its window is looked
        // at: QProcess learns of the start only through its own event.
        if (!command.waitForStarted(30000))
            return false;
        const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"));
        return !overlay.isNull() && s->waitForActive(overlay);
    }

    int finish()
    {
        TestEnv::waitFor([&] { return command.state() == QProcess::NotRunning; }, 20000);
        return command.state() == QProcess::NotRunning ? command.exitCode() : -1;
    }

private slots:
    void handlesMoveNudgeAndEnter()
    {
        QVERIFY(startRegionCapture());
        s->drag(QPoint(300, 200), QPoint(500, 350));
        // Still open, with white handles on the corners and edges.
        QVERIFY(TestEnv::waitFor([&] {
            const QImage shown = s->grabDisplay();
            return shown.pixel(300, 200) == qRgb(255, 255, 255) &&
                   shown.pixel(500, 350) == qRgb(255, 255, 255) &&
                   shown.pixel(400, 200) == qRgb(255, 255, 255);
        }));
        QCOMPARE(command.state(), QProcess::Running);
        QVERIFY(!s->waitForWindow(QStringLiteral("SelectRegion"), 1000).isNull());

        // The bottom-right handle grows it to 221 x 181, a drag inside moves
        // it by (10, 5), then one pixel right and ten down.
        s->drag(QPoint(500, 350), QPoint(520, 380));
        s->drag(QPoint(400, 300), QPoint(410, 305));
        s->key(QStringLiteral("Right"));
        s->key(QStringLiteral("shift+Down"));
        s->key(QStringLiteral("Return"));

        QCOMPARE(finish(), 0);
        const QImage picture = QImage::fromData(command.readAllStandardOutput(), "PNG")
                                   .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(221, 181));
        QCOMPARE(picture, DesktopPattern::part(QRect(QPoint(311, 215), QSize(221, 181))));
    }

    void escapeGivesItUp()
    {
        QVERIFY(startRegionCapture());
        s->drag(QPoint(300, 200), QPoint(500, 350));
        QVERIFY(TestEnv::waitFor(
            [&] { return s->grabDisplay().pixel(300, 200) == qRgb(255, 255, 255); }));
        s->key(QStringLiteral("Escape"));
        QCOMPARE(finish(), 1);
        QVERIFY(command.readAllStandardOutput().isEmpty());
    }
};

QTEST_MAIN(AdjustSelection)
#include "tst_e2e_adjust_selection.moc"
