// SPDX-License-Identifier: GPL-3.0-or-later
// Two side-by-side screens (run by xorg-two-screens: 1920x1080 at 0,0 and
// 1280x1024 at 1920,0): the grab covers the whole desktop and a region
// dragged on the second screen is cut from the right place, whichever
// screen is the primary one.
#include "appcomposition.h"
#include "capturecontroller.h"
#include "desktopgrabber.h"
#include "editordocument.h"
#include "httprecorder.h"
#include "scaleenvironment.h"
#include "screenshot.h"
#include "selectregion.h"
#include "testenv.h"
#include "trayicon.h"
#include "uploadlauncher.h"
#include "xtestutil.h"

#include <QPointer>
#include <QScreen>
#include <QtTest>

using XTestUtil::xdotool;

namespace {
const QRect desktopRect(0, 0, 3200, 1080);
const QPoint parked(100, 1070);
const QRect cursorArea(60, 1030, 80, 50);

QImage withoutCursor(QImage image)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = cursorArea.top(); y <= cursorArea.bottom(); ++y)
        for (int x = cursorArea.left(); x <= cursorArea.right(); ++x)
            image.setPixel(x, y, 0);
    return image;
}
} // namespace

class TestTwoScreens : public QObject {
    Q_OBJECT
private:
    QImage desktop;

private slots:
    void initTestCase()
    {
        auto* recorder = new HttpRecorder(this);
        TestEnv::pointEndpointsAt(recorder->baseUrl());
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->virtualGeometry(), desktopRect);
        desktop = XTestUtil::pattern(desktopRect.size());
        XTestUtil::setRootBackground(desktop);
    }

    void grabAndRegionOnTheSecondScreen_data()
    {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QRect>("region");
        QTest::newRow("left screen primary") << "DUMMY0" << QRect(2000, 100, 300, 300);
        QTest::newRow("right screen primary") << "DUMMY1" << QRect(2000, 100, 300, 300);
        QTest::newRow("across the boundary") << "DUMMY0" << QRect(1800, 500, 250, 120);
    }

    void grabAndRegionOnTheSecondScreen()
    {
        QFETCH(QString, primary);
        QFETCH(QRect, region);
        QVERIFY(QProcess::execute("xrandr", {"--output", primary, "--primary"}) == 0);
        QVERIFY(
            TestEnv::waitFor([&] { return QGuiApplication::primaryScreen()->name() == primary; }));
        QVERIFY(xdotool({"mousemove", QString::number(parked.x()), QString::number(parked.y())}));

        const QPixmap grab = DesktopGrabber::grab();
        QCOMPARE(grab.size(), desktopRect.size());
        QVERIFY(withoutCursor(grab.toImage()) == withoutCursor(desktop));

        AppComposition app;

        Screenshot& window = *app.editor();
        app.capture()->clickCaptureRegion();
        QPointer<SelectRegion> overlay;
        QVERIFY(TestEnv::waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* o = qobject_cast<SelectRegion*>(w); o && o->isActiveWindow())
                    overlay = o;
            return !overlay.isNull();
        }));
        QCOMPARE(overlay->geometry(), desktopRect);
        const auto at = [](QPoint p) {
            return QStringList{QString::number(p.x()), QString::number(p.y())};
        };
        QVERIFY(xdotool(QStringList{"mousemove"} + at(region.topLeft()) +
                        QStringList{"mousedown", "1"}));
        QVERIFY(xdotool(QStringList{"mousemove"} + at(region.center())));
        QVERIFY(xdotool(QStringList{"mousemove"} + at(region.bottomRight()) +
                        QStringList{"mouseup", "1"}));
        QVERIFY(TestEnv::waitFor([&] { return window.isVisible(); }));
        QCOMPARE(window.document()->screenImage.toImage().convertToFormat(QImage::Format_RGB32),
                 desktop.copy(region));
    }
};

// Starts as the program does: with a scale factor asked for (the scaled run
// of this test) the screens are still worked on in device pixels.
int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    const ScaleEnvironment scaling = ScaleEnvironment::suspend();
    QApplication app(argc, argv);
    scaling.restore();
    TestTwoScreens test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_twoscreens.moc"
