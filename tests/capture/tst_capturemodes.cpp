// SPDX-License-Identifier: GPL-3.0-or-later
// The capture modes beside the region and the full desktop, driven from
// the tray menu of the program as built: the delayed capture with its
// countdown in the tooltip and its cancel entry, the last region, the
// "Include the pointer" setting; and the proposed file name that holds a
// window title.
#include "app/appcomposition.h"
#include "app/trayicon.h"
#include "capture/capturecontroller.h"
#include "capture/captureflow.h"
#include "capture/desktopgrabber.h"
#include "core/appsettings.h"
#include "testenv.h"
#include "xtestutil.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

using XTestUtil::xdotool;

namespace {
const QSize desktopSize(1024, 768);
const QPoint parked(600, 400);

QAction* entry(AppComposition& app, const QString& text)
{
    return TestEnv::menuEntry(app.tray()->systemTrayMenu(), text);
}

} // namespace

class TestCaptureModes : public QObject {
    Q_OBJECT
    QImage desktop;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->size(), desktopSize);
        TestEnv::pointEndpointsAt(QStringLiteral("http://127.0.0.1:9/"));
        desktop = XTestUtil::pattern(desktopSize);
        XTestUtil::setRootBackground(desktop);
        QVERIFY(xdotool({"mousemove", QString::number(parked.x()), QString::number(parked.y())}));
    }

    void delayCountsDownInTheTooltipAndCancels()
    {
        AppComposition app;
        QSystemTrayIcon* icon = app.tray()->systemTrayIcon();
        const QString idle = icon->toolTip();
        QAction* cancel = entry(app, QStringLiteral("Cancel the &delayed capture"));
        QVERIFY(cancel && !cancel->isVisible());

        const QImage idleLook = icon->icon().pixmap(22).toImage();
        entry(app, QStringLiteral("10 s"))->trigger();
        QCOMPARE(icon->toolTip(), QStringLiteral("Zorvane - Capture in 10 s (click to cancel)"));
        // The seconds are on the icon itself, seen without pointing at it.
        const QImage tenLeft = icon->icon().pixmap(22).toImage();
        QVERIFY(tenLeft != idleLook);
        QVERIFY(cancel->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(
            icon->toolTip(), QStringLiteral("Zorvane - Capture in 9 s (click to cancel)"), 3000);
        QVERIFY(icon->icon().pixmap(22).toImage() != tenLeft);
        // A second delay cannot start on top of the first.
        QVERIFY(!entry(app, QStringLiteral("Capture a&fter"))->isEnabled());

        cancel->trigger();
        QCOMPARE(icon->toolTip(), idle);
        // Back to the usual look: reachable or not, as the cloud was meanwhile.
        const QImage after = icon->icon().pixmap(22).toImage();
        QVERIFY(after == QIcon(":/favicon.ico").pixmap(22).toImage() ||
                after == QIcon(QPixmap(":/favicon2.png")).pixmap(22).toImage());
        QVERIFY(!cancel->isVisible());
        QVERIFY(!app.capture()->isDelaying());
        QVERIFY(!app.capture()->isSelecting());
    }

    void delayEndsInTheSelection()
    {
        AppComposition app;
        QElapsedTimer clock;
        clock.start();
        entry(app, QStringLiteral("3 s"))->trigger();
        QVERIFY(!app.capture()->overlay());
        QTRY_VERIFY_WITH_TIMEOUT(app.capture()->overlay(), 6000);
        QVERIFY(clock.elapsed() >= 3000);
        QCOMPARE(app.tray()->systemTrayIcon()->toolTip(),
                 QStringLiteral("Zorvane - Click to capture screen"));
        QSignalSpy cancelled(app.capture(), &CaptureController::captureCancelled);
        app.capture()->overlay()->cancelSelect();
        QCOMPARE(cancelled.size(), 1);
    }

    // Each mode of the menu can wait: the full desktop comes without the
    // overlay once the time is up.
    void delayedFullScreenNeedsNoSelection()
    {
        AppComposition app;
        QAction* fullScreen = entry(app, QStringLiteral("&Full screen"));
        QVERIFY(fullScreen && fullScreen->menu());
        QVERIFY(entry(app, QStringLiteral("&Region")));
        QSignalSpy captured(app.capture(), &CaptureController::pictureCaptured);
        QElapsedTimer clock;
        clock.start();
        TestEnv::menuEntry(fullScreen->menu(), QStringLiteral("3 s"))->trigger();
        QVERIFY(app.capture()->isDelaying());
        QTRY_COMPARE_WITH_TIMEOUT(captured.size(), 1, 8000);
        QVERIFY(clock.elapsed() >= 3000);
        QVERIFY(!app.capture()->overlay());
        QCOMPARE(captured.at(0).at(0).value<QPixmap>().size(), desktopSize);
    }

    void lastRegionRepeatsTheRectangle()
    {
        AppSettings::setValue(Keys::includePointer, false);
        AppComposition app;
        QSignalSpy captured(app.capture(), &CaptureController::pictureCaptured);
        // Nothing selected yet: the region is chosen on the overlay.
        AppSettings::setValue(Keys::lastRegion, QString());
        entry(app, QStringLiteral("Capture &last region"))->trigger();
        QVERIFY(app.capture()->overlay());
        const QRect region(100, 120, 200, 90);
        app.capture()->overlay()->regionSelected(region.topLeft(), region.bottomRight());
        QCOMPARE(captured.size(), 1);
        QCOMPARE(rgb(captured.at(0).at(0).value<QPixmap>()), desktop.copy(region));

        // Then it is taken at once, without the overlay; also by its hotkey.
        entry(app, QStringLiteral("Capture &last region"))->trigger();
        QCOMPARE(captured.size(), 2);
        QVERIFY(!app.capture()->isSelecting());
        QVERIFY(xdotool({"key", "shift+Print"}));
        QTRY_COMPARE(captured.size(), 3);
        QCOMPARE(rgb(captured.at(2).at(0).value<QPixmap>()), desktop.copy(region));
        QCOMPARE(rgb(captured.at(1).at(0).value<QPixmap>()), desktop.copy(region));
        AppSettings::setValue(Keys::includePointer, true);
    }

    void pointerFollowsTheSetting()
    {
        const QRect around(parked - QPoint(20, 20), QSize(40, 40));
        AppSettings::setValue(Keys::includePointer, true);
        QVERIFY(rgb(DesktopGrabber::grab()).copy(around) != desktop.copy(around));
        AppSettings::setValue(Keys::includePointer, false);
        QCOMPARE(rgb(DesktopGrabber::grab()), desktop);
        AppSettings::setValue(Keys::includePointer, true);
    }

    void titledFileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain") << "Report - Editor"
                               << "screenshot_Report - Editor_";
        QTest::newRow("slashes and colons") << "a/b\\c: d?"
                                            << "screenshot_a_b_c_ d__";
        QTest::newRow("hidden file") << "..hidden"
                                     << "screenshot_hidden_";
        QTest::newRow("nothing left") << " . "
                                      << "screenshot";
        QTest::newRow("long") << QString(100, QLatin1Char('x'))
                              << "screenshot_" + QString(60, QLatin1Char('x')) + "_";
    }

    void titledFileNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, stem);
        QCOMPARE(CaptureFlow::titledStem(title), stem);
    }
};

QTEST_MAIN(TestCaptureModes)
#include "tst_capturemodes.moc"
