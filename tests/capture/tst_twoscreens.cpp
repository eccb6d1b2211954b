// SPDX-License-Identifier: GPL-3.0-or-later
// Two side-by-side screens (run by xorg-two-screens: 1920x1080 at 0,0 and
// 1280x1024 at 1920,0): the grab covers the whole desktop and a region
// dragged on the second screen is cut from the right place, whichever
// screen is the primary one; the overlay's hint and the recorder keep to the
// screen that holds the pointer.
#include "app/appcomposition.h"
#include "app/scaleenvironment.h"
#include "app/trayicon.h"
#include "capture/capturecontroller.h"
#include "capture/desktopgrabber.h"
#include "capture/selectregion.h"
#include "capture/selectregionlabel.h"
#include "cloud/uploadlauncher.h"
#include "core/appsettings.h"
#include "editor/editordocument.h"
#include "editor/screenshot.h"
#include "httprecorder.h"
#include "testenv.h"
#include "video/videoentry.h"
#include "video/videorecord.h"
#include "xtestutil.h"

#include <QLabel>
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
// The selection overlay once it has the focus; null when none comes.
SelectRegion* activeOverlay()
{
    SelectRegion* overlay = nullptr;
    TestEnv::waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<SelectRegion*>(w); o && o->isActiveWindow())
                overlay = o;
        return overlay != nullptr;
    });
    return overlay;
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
        const QPointer<SelectRegion> overlay = activeOverlay();
        QVERIFY(overlay);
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

    // At the left edge of the second screen the overlay's hint stays on that
    // screen, and the recorder opens in the middle of it.
    void hintAndRecorderKeepToThePointersScreen()
    {
        QVERIFY(QProcess::execute("xrandr", {"--output", "DUMMY0", "--primary"}) == 0);
        QVERIFY(
            TestEnv::waitFor([] { return QGuiApplication::primaryScreen()->name() == "DUMMY0"; }));
        const QRect second(1920, 0, 1280, 1024);
        QVERIFY(xdotool({"mousemove", "1923", "500"}));
        QVERIFY(TestEnv::waitFor([] { return QCursor::pos() == QPoint(1923, 500); }));
        AppSettings::setValue(Keys::token, QStringLiteral("some-token"));
        AppSettings::setValue(Keys::userId, QStringLiteral("7"));
        AppComposition app;

        app.capture()->clickCaptureRegion();
        const QPointer<SelectRegion> overlay = activeOverlay();
        QVERIFY(overlay);
        const QRect hint = overlay->label->hintBox(1923, 500, overlay->size());
        QVERIFY(second.contains(hint));
        QVERIFY(!hint.contains(1923, 500));
        overlay->close();
        QVERIFY(TestEnv::waitFor([&] { return overlay.isNull(); }));

        app.video()->clickVideoCapture();
        AppSettings::setValue(Keys::token, QString());
        AppSettings::setValue(Keys::userId, QStringLiteral("0"));
        QCOMPARE(app.video()->recorders().size(), 1);
        VideoRecord* recorder = app.video()->recorders().first();
        const QRect frame = recorder->geometry().united(recorder->cornerGrip()->geometry());
        QVERIFY2(
            (frame.center() - second.center()).manhattanLength() <= 2,
            qPrintable(QStringLiteral("%1,%2").arg(frame.center().x()).arg(frame.center().y())));
        recorder->close();
    }

    // With a window manager: a window on the second screen is outlined and
    // a click on it takes it with its frame, pixel for pixel.
    void windowWithItsFrameOnTheSecondScreen()
    {
        QVERIFY(QProcess::execute("xrandr", {"--output", "DUMMY0", "--primary"}) == 0);
        QProcess openbox;
        // openbox runs its startup command once it manages windows: a window
        // mapped while it still starts up can be left unmanaged ("Trying to
        // manage unmapped window"), without a frame.
        const QString ready = TestEnv::root() + QStringLiteral("/openbox-ready");
        openbox.start("openbox", {"--config-file",
                                  TestEnv::sourceDir() + "/tests/harness/openbox-rc.xml",
                                  "--startup", "touch " + ready});
        QVERIFY(openbox.waitForStarted());
        QVERIFY(TestEnv::waitFor([&] { return QFileInfo::exists(ready); }, 30000));

        const QImage pattern = XTestUtil::pattern(QSize(400, 300));
        QLabel target;
        target.setWindowTitle("Target on the right");
        target.setPixmap(QPixmap::fromImage(pattern));
        target.setContentsMargins(0, 0, 0, 0);
        target.setFixedSize(pattern.size());
        target.move(2300, 300);
        target.show();
        QRect client, frame;
        const bool shown = (TestEnv::waitFor(
            [&] {
                QProcess xprop;
                xprop.start("xprop",
                            {"-id", QString::number(target.winId()), "_NET_FRAME_EXTENTS"});
                xprop.waitForFinished();
                const QStringList v = QString::fromUtf8(xprop.readAll())
                                          .section('=', 1)
                                          .split(',', Qt::SkipEmptyParts);
                // Where the X server has it now (the toolkit learns it later).
                QProcess info;
                info.start("xwininfo", {"-id", QString::number(target.winId())});
                info.waitForFinished();
                const QString text = QString::fromUtf8(info.readAll());
                const auto number = [&text](const QString& label) {
                    return text.section(label + ':', 1).section('\n', 0, 0).trimmed().toInt();
                };
                client = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                               target.width(), target.height());
                if (v.size() != 4 || client.left() < 1920)
                    return false;
                frame = client.adjusted(-v[0].toInt(), -v[2].toInt(), v[1].toInt(), v[3].toInt());
                return frame != client;
            },
            // A sanitized run on a loaded machine once took more than 10 s.
            30000));
        QVERIFY2(shown, qPrintable(QStringLiteral("client %1,%2 %3x%4 frame %5,%6 %7x%8")
                                       .arg(client.x())
                                       .arg(client.y())
                                       .arg(client.width())
                                       .arg(client.height())
                                       .arg(frame.x())
                                       .arg(frame.y())
                                       .arg(frame.width())
                                       .arg(frame.height())));
        // Focused, so its frame looks the same in the reference and the grab.
        target.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&target));
        QVERIFY(xdotool({"mousemove", QString::number(parked.x()), QString::number(parked.y())}));
        // The X server's own pixels of that rectangle of the root window.
        const QImage before =
            QGuiApplication::primaryScreen()
                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);

        AppComposition app;
        Screenshot& window = *app.editor();
        app.capture()->clickCaptureWindow();
        const QPointer<SelectRegion> overlay = activeOverlay();
        QVERIFY(overlay);
        const QPoint inside = client.center();
        QVERIFY(xdotool({"mousemove", QString::number(inside.x()), QString::number(inside.y())}));
        QVERIFY(TestEnv::waitFor([&] { return overlay->label->hoveredWindow == frame; }));
        QVERIFY(xdotool({"click", "1"}));
        QVERIFY(TestEnv::waitFor([&] { return window.isVisible(); }));
        const QImage taken =
            window.document()->screenImage.toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(taken.size(), frame.size());
        QCOMPARE(taken, before);
        openbox.terminate();
        openbox.waitForFinished(5000);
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
