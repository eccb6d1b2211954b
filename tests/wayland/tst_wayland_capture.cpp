// SPDX-License-Identifier: GPL-3.0-or-later
// The built zorvane on a headless KWin Wayland session, through the editor
// and the Wayland clipboard: a full-screen capture chosen in the tray menu
// (StatusNotifierItem + dbusmenu) and a region dragged on the overlay with
// injected pointer input reach the editor, whose copy puts exactly those
// pixels on the clipboard as a PNG; a refused screenshot is said. The
// overlay's geometry on other output layouts, with the captures saved
// without an editor, is tst_wayland_overlay's.
#include "patternwindow.h"
#include "waylandsession.h"

#include "platform/kwinscreensource.h"
#include "testenv.h"

#include <QtTest>

namespace {

// Ctrl+C by evdev codes (29 left Ctrl, 46 C).
const QStringList ctrlC{"keydown", "29", "key", "46", "keyup", "29"};

// Whether screen shows the block of the desktop around at somewhere else
// than at at: a window shows a picture of that part.
bool showsElsewhere(const QImage& screen, const QImage& desktop, const QPoint& at)
{
    const QRect area(at - QPoint(12, 12), QSize(24, 24));
    const QImage block = desktop.copy(area);
    for (int y = 0; y + block.height() <= screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x + block.width() <= screen.width(); ++x) {
            if (line[x] == block.pixel(0, 0) && QPoint(x, y) != area.topLeft() &&
                screen.copy(x, y, 24, 24) == block)
                return true;
        }
    }
    return false;
}

// Waits for a PNG on the clipboard other than before.
QImage clipboardPicture(const QImage& before = QImage())
{
    QImage picture;
    TestEnv::waitFor(
        [&] {
            if (!WaylandSession::clipboardTypes().contains(QStringLiteral("image/png")))
                return false;
            picture =
                QImage::fromData(WaylandSession::clipboardData(QStringLiteral("image/png")), "PNG")
                    .convertToFormat(QImage::Format_RGB32);
            return !picture.isNull() && picture != before;
        },
        30000);
    return picture;
}

} // namespace

class WaylandCapture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        desktop = WaylandSession::positionPattern(QSize(1920, 1080));
        patternWindow = new PatternWindow(desktop);
        patternWindow->showFullScreen();
        // The pointer's picture is in every portal screenshot: it waits in
        // the corner, away from the regions compared.
        QVERIFY(session.input({"move", "1919", "1079"}));
        QVERIFY(desktopShown());
        session.writeSettings();
        QVERIFY(session.startApp());
    }

    void cleanupTestCase() { delete patternWindow; }

    // What the editor copies is what was captured: the whole desktop from
    // the tray menu (the portal's own screenshot), or a region dragged on
    // the overlay that a tray click opens.
    void editorCopiesTheCapture_data()
    {
        QTest::addColumn<QRect>("region");
        QTest::newRow("full screen from the tray menu") << QRect();
        QTest::newRow("region dragged on the overlay") << QRect(QPoint(100, 100), QPoint(600, 400));
    }

    void editorCopiesTheCapture()
    {
        QFETCH(QRect, region);
        QVERIFY(session.input({"move", "1919", "1079"}));
        const QImage reference = WaylandSession::screenshot();
        QVERIFY(!reference.isNull());
        if (region.isNull()) {
            const QStringList menu = session.trayMenu();
            QVERIFY2(menu.contains(QStringLiteral("Capture Full Screen")),
                     qPrintable(menu.join('|')));
            QVERIFY(session.chooseFromTrayMenu(QStringLiteral("Capture Full Screen")));
            QVERIFY(WaylandSession::waitForScreenChange(reference));
        } else {
            QVERIFY(session.activateTray());
            // The overlay shows the frozen desktop dimmed.
            QVERIFY(WaylandSession::waitForScreenChange(reference));
            QVERIFY(session.drag(region.topLeft(), region.bottomRight()));
            QVERIFY(session.input({"move", "1919", "1079"}));
            // The editor shows the region at its size: its keys are live then.
            QVERIFY(TestEnv::waitFor(
                [&] {
                    return showsElsewhere(WaylandSession::screenshot(), desktop, region.center());
                },
                30000));
        }
        // The editor has the keyboard; its copy goes to the clipboard while
        // it has it.
        QVERIFY(session.input(ctrlC));
        const QImage copied = clipboardPicture(lastCopied);
        lastCopied = copied;
        const QImage expected = region.isNull() ? reference : desktop.copy(region);
        QCOMPARE(copied.size(), expected.size());
        QVERIFY(copied == expected);
        // The portal's file is gone.
        QVERIFY(QDir(QDir::home().filePath(QStringLiteral("Pictures"))).isEmpty());
        // Alt+F4 (evdev 56, 62) closes the editor; copied, it asks nothing.
        QVERIFY(session.input({"keydown", "56", "key", "62", "keyup", "56"}));
        QVERIFY(desktopShown());
    }

    // The KDE portal answers "cancelled" when it cannot save its file: the
    // user hears why nothing came, nothing is left waiting, and the next
    // capture works.
    void refusedScreenshotIsSaidAndLaterCaptureWorks()
    {
        QDir home = QDir::home();
        QVERIFY(home.rename(QStringLiteral("Pictures"), QStringLiteral("Pictures.away")));
        const QString refused = QStringLiteral(
            "The desktop refused the screenshot (it was cancelled or is not allowed).");
        QVERIFY(session.chooseFromTrayMenu(QStringLiteral("Capture Full Screen")));
        QVERIFY(TestEnv::waitFor([&] { return session.lastNotice() == refused; }, 30000));
        // A job from the command line gets the reason and a failure status.
        int code = 0;
        WaylandSession::run(
            TestEnv::binDir() + QStringLiteral("/zorvane"),
            {QStringLiteral("capture"), QStringLiteral("full"), QStringLiteral("--raw")}, &code,
            30000, &commandErrors);
        QCOMPARE(code, 2);
        QVERIFY2(commandErrors.contains(refused), qPrintable(commandErrors));

        QVERIFY(home.rename(QStringLiteral("Pictures.away"), QStringLiteral("Pictures")));
        // No editor came up for the refused capture.
        QVERIFY(desktopShown());
        // The next capture opens the overlay on a fresh picture.
        const QImage before = WaylandSession::screenshot();
        QVERIFY(session.activateTray());
        QVERIFY(WaylandSession::waitForScreenChange(before));
        QVERIFY(session.input({"key", "1"}));
        QVERIFY(desktopShown());
    }

    // The compositor keeps its windows to itself: the tray does not offer
    // a window capture, and one asked for by its hotkey or the command line
    // is refused with the reason before anything moves.
    void windowCaptureIsNotOffered()
    {
        QVERIFY(session.trayMenu().contains(QStringLiteral("Capture Full Screen")));
        QVERIFY2(!session.trayMenu().contains(QStringLiteral("Capture Window")),
                 qPrintable(session.trayMenu().join('|')));
        const QString refused = QStringLiteral(
            "This desktop does not let programs capture a single window. Capture a region "
            "around it instead.");
        for (const QString& mode : {QStringLiteral("window"), QStringLiteral("active")}) {
            int code = 0;
            QString errors;
            WaylandSession::run(TestEnv::binDir() + QStringLiteral("/zorvane"),
                                {QStringLiteral("capture"), mode, QStringLiteral("--raw")}, &code,
                                30000, &errors);
            QCOMPARE(code, 2);
            QVERIFY2(errors.contains(refused), qPrintable(errors));
        }
        QVERIFY(desktopShown());
    }

    // KWin keeps its own screenshot interface to programs whose desktop
    // entry asks for it (tst_wayland_kwinscreenshot): without one, KWin
    // refuses and the portal takes the picture, pixel for pixel the same.
    void withoutKWinsGrantThePortalTakesIt()
    {
        QVERIFY(KWinScreenSource::available());
        QVERIFY(session.input({"move", "1919", "1079"}));
        QVERIFY(desktopShown());
        const QImage portal = WaylandSession::screenshot();
        QVERIFY(!portal.isNull());
        KWinScreenSource source;
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("KWin gave no screenshot"));
        const QImage taken = WaylandSession::grabWith(source);
        QVERIFY(source.refusedByKWin());
        QVERIFY(taken == portal);
    }

private:
    QString commandErrors;
    // Waits until the screen shows the pattern (the pointer's corner aside).
    bool desktopShown() const
    {
        return TestEnv::waitFor(
            [&] {
                const QImage now = WaylandSession::screenshot();
                return !now.isNull() &&
                       now.copy(0, 0, 1800, 1000) == desktop.copy(0, 0, 1800, 1000);
            },
            30000);
    }

    WaylandSession session;
    QImage desktop;
    QImage lastCopied;
    PatternWindow* patternWindow = nullptr;
};

QTEST_MAIN(WaylandCapture)
#include "tst_wayland_capture.moc"
