// SPDX-License-Identifier: GPL-3.0-or-later
// The capture commands of the main window on a private 1024x768 display
// whose desktop shows a known pattern: region captures dragged with real
// pointer input, full-screen captures with the cursor, the hotkeys, opened
// and dropped image files.
#include "app/appcomposition.h"
#include "core/appsettings.h"
#include "capture/capturecontroller.h"
#include "capture/desktopgrabber.h"
#include "editor/editordocument.h"
#include "httprecorder.h"
#include "editor/maineditor.h"
#include "capture/qxtglobalshortcut.h"
#include "app/trayicon.h"
#include "editor/screenshot.h"
#include "capture/selectregion.h"
#include "testenv.h"
#include "platform/x11screensource.h"
#include "xtestutil.h"

#include <QDialog>
#include <QImageReader>
#include <QMimeData>
#include <QSignalSpy>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using XTestUtil::xdotool;

namespace {
// Drives the application's capture commands end to end on a 1024x768 display whose root background
// is a known pattern, so each captured picture can be compared pixel by pixel with that pattern.
// Each test gets a fresh AppComposition from init with the pointer parked near the bottom-right
// corner. Cleanup releases the mouse button, hides any leftover region overlay and deletes the
// composition. Real keyboard and pointer input goes through xdotool, and waits poll with
// TestEnv::waitFor until an overlay, the editor or a recorded analytics request appears. Each
// _data function supplies the rows for the test slot of the same name.
const QSize desktopSize(1024, 768);
// Where the pointer waits during a grab, and the area its cursor may cover.
const QPoint parked(1020, 764);
// A 44x44 square ending exactly at the desktop's bottom-right corner (980+44=1024, 724+44=768); it
// holds the parked point and the cursor drawn around it, so pixel comparisons skip it.
const QRect cursorArea(980, 724, 44, 44);

// Converts to Format_RGB32 so that pixel reads and image equality checks against the pattern use
// one pixel format, whatever format the pixmap's image comes in.
QImage asRgb(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// Compares two images outside the area the parked cursor may cover;
// returns the first differing point or (-1, -1).
QPoint firstDifference(const QImage& actual, const QImage& expected, const QPoint& offset)
{
    // Pixels are read in image coordinates, but the cursor test uses desktop coordinates via
    // offset; e.g. with offset (900,700), image point (100,30) is desktop (1000,730), inside
    // cursorArea, and is skipped. Callers compare sizes first, so both images cover the same area.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            if (cursorArea.contains(QPoint(x, y) + offset))
                continue;
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return {x, y};
        }
    // On failure QCOMPARE prints the first differing point, which is more telling than a bare
    // boolean.
    return {-1, -1};
}

// Saves a uniformly filled image into the temp folder and returns its path, or an empty string if
// saving fails. With a null format the file's suffix picks the encoding; passing a format forces
// that encoding whatever the name says.
QString writeImage(const QString& name, QSize size, QColor color, const char* format = nullptr)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    const QString path = QDir(QDir::tempPath()).filePath(name);
    return image.save(path, format) ? path : QString();
}
} // namespace

// Per-test state: recorder lives for the whole run, while app and window are rebuilt by init and
// cleared by cleanup.
class TestCapture : public QObject {
    Q_OBJECT
private:
    // Receives every HTTP request the application sends once initTestCase points its endpoints
    // here; init clears it so each test only sees its own analytics events.
    HttpRecorder* recorder = nullptr;
    // The pattern set as root background; it is the reference image for every grab.
    QImage desktop;
    AppComposition* app = nullptr;
    // Borrowed from app; never deleted here, and reset to null after app is deleted.
    Screenshot* window = nullptr;

    EditorDocument* doc() const { return window->document(); }

    // Polls the top-level widgets until a SelectRegion is visible, active and exposed, so pointer
    // and key input sent afterwards reaches it. Returns null if waitFor gives up; if several
    // match, the last one listed wins.
    static SelectRegion* openOverlay()
    {
        SelectRegion* found = nullptr;
        TestEnv::waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* overlay = qobject_cast<SelectRegion*>(w);
                if (overlay && overlay->isVisible() && overlay->isActiveWindow() &&
                    overlay->windowHandle()->isExposed())
                    found = overlay;
            }
            return found != nullptr;
        });
        return found;
    }

    // Counts visible overlays at once, without waiting; used to prove that a command did not open
    // a second overlay.
    static int overlayCount()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<SelectRegion*>(w) && w->isVisible() ? 1 : 0;
        return n;
    }

    // Waits until the editor is visible and its native window exposed; returns false on timeout.
    bool editorShown() const
    {
        return TestEnv::waitFor(
            [&] { return window->isVisible() && window->windowHandle()->isExposed(); });
    }

    // Matches only the tail of a request body, so params must be the whole remainder after
    // "&t=event&", in the exact order the application writes the fields.
    bool analyticsEvent(const QByteArray& params) const
    {
        return TestEnv::waitFor([&] {
            for (const HttpRecorder::Request& r : recorder->requests())
                if (r.body.endsWith("&t=event&" + params))
                    return true;
            return false;
        });
    }

    // Asserts the state of a picture entered exactly once: one image in imageHistory, one history
    // state, and one object that is the image marker for image 0.
    void checkEnteredOnce()
    {
        QCOMPARE(doc()->imageHistory.size(), 1);
        QCOMPARE(doc()->history.size(), 1);
        QCOMPARE(doc()->objects.size(), 1);
        QCOMPARE(doc()->objects.at(0).kind, doc()->objects.at(0).KindImageMarker);
        QCOMPARE(doc()->objects.at(0).imageIndex, 0);
        // The whole picture is shown: at 100 %, or fitted to the window
        // with its shape kept.
        const QSize canvas = window->editorCanvas()->size(), image = doc()->screenImage.size();
        // The canvas never exceeds the image in either direction.
        QVERIFY(canvas.width() <= image.width() && canvas.height() <= image.height());
        // Aspect check by cross-multiplying, allowing each canvas side to be one pixel off from
        // rounding; e.g. a 1024x768 image fitted to width 800 gives height 600, and 800*768 -
        // 600*1024 = 0.
        QVERIFY(qAbs(canvas.width() * image.height() - canvas.height() * image.width()) <=
                image.width() + image.height());
        // Once a picture is in, the save, copy and upload buttons must be enabled.
        for (const char* name : {"bt_save", "bt_copy", "bt_upload"})
            QVERIFY(window->findChild<QPushButton*>(name)->isEnabled());
    }

private slots:
    // Fails at once on a display of another size, since every expected rectangle here assumes
    // 1024x768. The endpoints are redirected before any composition exists.
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->size(), desktopSize);
        recorder = new HttpRecorder(this);
        TestEnv::pointEndpointsAt(recorder->baseUrl());
        desktop = XTestUtil::pattern(desktopSize);
        XTestUtil::setRootBackground(desktop);
    }

    void init()
    {
        // The pointer is parked before the composition is built, so its cursor stays inside
        // cursorArea during grabs.
        QVERIFY(xdotool({"mousemove", QString::number(parked.x()), QString::number(parked.y())}));
        app = new AppComposition;
        window = app->editor();
        recorder->clear();
    }

    void cleanup()
    {
        // Releases button 1 in case a test stopped mid-drag, and hides leftover overlays so the
        // next test's openOverlay cannot pick up a stale one.
        xdotool({"mouseup", "1"});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<SelectRegion*>(w))
                w->hide();
        delete app;
        app = nullptr;
        window = nullptr;
    }

    // A null part means the whole desktop is expected: a click without a drag, and drags only 10
    // pixels wide or high, fall back to a full-screen picture, while 11x11 is kept as a region.
    void regionCapture_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("part"); // null: the whole desktop
        // Both end pixels are part of the picture.
        QTest::newRow("click") << QPoint(300, 300) << QPoint(300, 300) << QRect();
        QTest::newRow("11 x 11") << QPoint(100, 100) << QPoint(110, 110) << QRect(100, 100, 11, 11);
        QTest::newRow("11 x 11 reversed")
            << QPoint(110, 110) << QPoint(100, 100) << QRect(100, 100, 11, 11);
        QTest::newRow("10 x 200") << QPoint(100, 100) << QPoint(109, 299) << QRect();
        QTest::newRow("200 x 10") << QPoint(100, 100) << QPoint(299, 109) << QRect();
        // Ends are inclusive: 100..999 is 900 wide and 150..749 is 600 high.
        QTest::newRow("900 x 600")
            << QPoint(100, 150) << QPoint(999, 749) << QRect(100, 150, 900, 600);
        // The corners are ordered: x 200..400 gives 201 and y 250..350 gives 101.
        QTest::newRow("up-right to down-left")
            << QPoint(400, 250) << QPoint(200, 350) << QRect(200, 250, 201, 101);
        // Ends on the last pixel (1023,767), so the region reaches the desktop edge; it overlaps
        // cursorArea, which firstDifference skips.
        QTest::newRow("to the far corner")
            << QPoint(900, 700) << QPoint(1023, 767) << QRect(900, 700, 124, 68);
    }

    void regionCapture()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, part);
        // The editor must stay hidden while the overlay is up, and the command must already be
        // reported before any pointer input.
        app->capture()->clickCaptureRegion();
        SelectRegion* overlay = openOverlay();
        QVERIFY(overlay);
        QCOMPARE(overlay->geometry(), QRect(QPoint(0, 0), desktopSize));
        QVERIFY(!window->isVisible());
        QVERIFY(analyticsEvent("ec=CaptureAction&ea=CaptureRegion"));

        // One xdotool call sends move, press, move and release in sequence, so the overlay sees a
        // single drag from one corner to the other.
        QVERIFY(xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()),
                         "mousedown", "1", "mousemove", QString::number(to.x()),
                         QString::number(to.y()), "mouseup", "1"}));
        QVERIFY(editorShown());
        QCOMPARE(overlayCount(), 0);

        // The region's top-left is passed as offset so the cursor area is skipped in desktop
        // coordinates.
        const QRect expected = part.isNull() ? QRect(QPoint(0, 0), desktopSize) : part;
        QCOMPARE(doc()->screenImage.size(), expected.size());
        QCOMPARE(
            firstDifference(asRgb(doc()->screenImage), desktop.copy(expected), expected.topLeft()),
            QPoint(-1, -1));
        checkEnteredOnce();
    }

    // After a 200x50 picture is opened, the add-picture button starts a region capture whose
    // result is stacked below it: the 50x30 region 100..149 by 100..129 makes the picture 200x80.
    void addPictureCaptureAppendsTheRegionBelow()
    {
        app->capture()->openFile(writeImage(QStringLiteral("base.png"), {200, 50}, Qt::red));
        QVERIFY(editorShown());
        window->findChild<QPushButton*>("bt_add_picture")->click();
        SelectRegion* overlay = openOverlay();
        QVERIFY(overlay);
        QCOMPARE(overlay->geometry(), QRect(QPoint(0, 0), desktopSize));
        QVERIFY(analyticsEvent("ec=EditorButtons&ea=Tools.AddPicture"));
        // The add-picture capture is also what a region capture does while
        // the editor is open; neither starts a second overlay meanwhile.
        app->capture()->clickCaptureRegion();
        // A second region command while the overlay is open must not create another overlay.
        QCOMPARE(overlayCount(), 1);

        QVERIFY(xdotool({"mousemove", "100", "100", "mousedown", "1", "mousemove", "149", "129",
                         "mouseup", "1"}));
        // The editor is already visible, so editorShown cannot show that stacking happened; the
        // test waits for the new height instead.
        QVERIFY(TestEnv::waitFor([&] { return doc()->screenImage.height() == 80; }));
        const QImage image = asRgb(doc()->screenImage);
        QCOMPARE(image.size(), QSize(200, 80));
        QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red));
        // The region lies at x 0, y 50, directly under the original picture.
        QCOMPARE(image.copy(0, 50, 50, 30), desktop.copy(100, 100, 50, 30));
    }

    // Escape closes the overlay and leaves nothing behind, so a file can be opened and a new
    // capture started right away.
    void escapeCancelsAndTheNextCaptureStartsAtOnce()
    {
        app->capture()->clickCaptureRegion();
        QPointer<SelectRegion> overlay = openOverlay();
        QVERIFY(overlay);
        // While the overlay is open other capture commands do nothing.
        app->capture()->clickCaptureRegion();
        app->capture()->clickCapture();
        QCOMPARE(overlayCount(), 1);
        QVERIFY(!window->isVisible());

        QVERIFY(xdotool({"key", "Escape"}));
        // QPointer turns null when the overlay is destroyed, so this proves Escape deletes it
        // rather than only hiding it.
        QVERIFY(TestEnv::waitFor([&] { return overlay.isNull(); }));
        QVERIFY(!window->isVisible());
        // A cancelled capture leaves the document without a picture and without history.
        QVERIFY(doc()->screenImage.isNull());
        QVERIFY(doc()->history.isEmpty());

        // Empty means empty: an opened file starts a new picture.
        app->capture()->openFile(writeImage(QStringLiteral("after.png"), {40, 30}, Qt::green));
        // Checked without waiting: openFile has set the picture by the time it returns.
        QCOMPARE(doc()->screenImage.size(), QSize(40, 30));
        // Closes the editor so the next capture starts from a hidden window.
        window->close();

        app->capture()->clickCaptureRegion();
        QVERIFY(openOverlay());
    }

    // Moves the pointer to (500,400), away from cursorArea, and reads the cursor image and hotspot
    // from the display; a non-zero hotspot makes any offset error visible.
    void fullScreenCaptureDrawsTheCursorAtPointerMinusHotspot()
    {
        QVERIFY(xdotool({"mousemove", "500", "400"}));
        const XTestUtil::CursorImage cursor = XTestUtil::currentCursor();
        QCOMPARE(cursor.position, QPoint(500, 400));
        QVERIFY(!cursor.image.isNull());
        QVERIFY(cursor.hotspot != QPoint(0, 0));

        app->capture()->clickCapture();
        QVERIFY(editorShown());
        QVERIFY(analyticsEvent("ec=CaptureAction&ea=CaptureFullScreen"));
        QImage expected = desktop;
        // Expected is the pattern with the cursor image drawn at position minus hotspot; e.g. a
        // hotspot of (4,1) would put its top-left at (496,399).
        QPainter(&expected).drawImage(cursor.position - cursor.hotspot, cursor.image);
        const QImage actual = asRgb(doc()->screenImage);
        // Inequality with the bare pattern proves a cursor was drawn at all; equality with
        // expected proves it sits at the right spot.
        QVERIFY(actual != desktop);
        QVERIFY(actual == expected);
        checkEnteredOnce();
    }

    void directGrabReadsTheDesktop_data()
    {
        QTest::addColumn<bool>("sharedMemory");
        QTest::newRow("shared memory") << true;
        QTest::newRow("plain request") << false;
    }

    // Runs X11ScreenSource with and without shared memory; both the whole screen and an odd-sized
    // offset rectangle must equal the pattern exactly.
    void directGrabReadsTheDesktop()
    {
        QFETCH(bool, sharedMemory);
        X11ScreenSource source(sharedMemory);
        const QRect whole(QPoint(0, 0), desktopSize);
        QCOMPARE(source.grab(whole), desktop);
        const QRect part(37, 101, 333, 77);
        QImage grabbed = source.grab(part);
        QCOMPARE(grabbed, desktop.copy(part));
        // The image owns its pixels: writing to it leaves the next grab alone.
        grabbed.fill(Qt::black);
        QCOMPARE(source.grab(part), desktop.copy(part));
    }

    // A snapshot whose image is left unset must be drawn with the stock cursor picture instead.
    void cursorWithoutImageUsesTheStockPicture()
    {
        QPixmap shot(200, 200);
        shot.fill(Qt::white);
        CursorSource::Snapshot monochrome;
        monochrome.hotspot = QPoint(7, 7);
        monochrome.position = QPoint(1050, 1060);
        // The third argument is the shot's origin on the desktop: position (1050,1060) minus
        // (1000,1000) puts the pointer at (50,60) in the shot.
        DesktopGrabber::drawCursor(&shot, monochrome, QPoint(1000, 1000));

        const QImage stock(QStringLiteral(":/cursors/cursor_win.png"));
        QVERIFY(!stock.isNull());
        QImage expected(200, 200, QImage::Format_RGB32);
        expected.fill(Qt::white);
        // The stock picture's top-left lands on (50,60); the snapshot's hotspot (7,7) is not
        // subtracted.
        QPainter(&expected).drawImage(50, 60, stock); // corner on the pointer
        QCOMPARE(asRgb(shot), expected);
    }

    // A full-screen capture over a shown picture with an extra object and history state must
    // replace all of it; checkEnteredOnce shows only the new picture remains.
    void fullScreenCaptureReplacesAShownPicture()
    {
        const QString path = writeImage(QStringLiteral("shown.png"), {300, 200}, Qt::red);
        app->capture()->openFile(path);
        QVERIFY(editorShown());
        doc()->objects.append(DrawObject());
        doc()->pushHistory();
        // The frame's rectangle is remembered so that the grabbed pixels there can be matched
        // against the pattern.
        const QRect wasAt = window->frameGeometry();

        app->capture()->clickCapture();
        QVERIFY(editorShown());
        QCOMPARE(doc()->screenImage.size(), desktopSize);
        // The window was gone from the screen before the grab.
        QCOMPARE(firstDifference(asRgb(doc()->screenImage).copy(wasAt), desktop.copy(wasAt),
                                 wasAt.topLeft()),
                 QPoint(-1, -1));
        checkEnteredOnce();
    }

    void hotkeysStartCaptures_data()
    {
        QTest::addColumn<bool>("numLock");
        QTest::newRow("NumLock off") << false;
        QTest::newRow("NumLock on") << true;
    }

    // NumLock adds Mod2 to the key state; both hotkeys must work whether it is off or on. The lock
    // is toggled to the wanted state and then confirmed.
    void hotkeysStartCaptures()
    {
        QFETCH(bool, numLock);
        if (bool(XTestUtil::pointerModifierState() & XCB_MOD_MASK_2) != numLock)
            QVERIFY(xdotool({"key", "Num_Lock"}));
        QCOMPARE(bool(XTestUtil::pointerModifierState() & XCB_MOD_MASK_2), numLock);

        // Print opens the region overlay; ctrl+Print captures the full screen.
        QVERIFY(xdotool({"key", "Print"}));
        QPointer<SelectRegion> overlay = openOverlay();
        QVERIFY(overlay);
        QVERIFY(analyticsEvent("ec=CaptureAction&ea=shortcutActivated&el=regionCapture"));
        QVERIFY(xdotool({"key", "Escape"}));
        QVERIFY(TestEnv::waitFor([&] { return overlay.isNull(); }));

        QVERIFY(xdotool({"key", "ctrl+Print"}));
        QVERIFY(editorShown());
        QCOMPARE(doc()->screenImage.size(), desktopSize);
        QVERIFY(analyticsEvent("ec=CaptureAction&ea=shortcutActivated&el=fullScreenCapture"));
        // Turns NumLock off again so later tests start with it off.
        if (numLock)
            xdotool({"key", "Num_Lock"});
    }

    // The hotkeys are read when the composition is built, so the test deletes the app, stores new
    // sequences and builds a new one; the defaults are written back at the end for later tests.
    void hotkeysFollowTheSettings()
    {
        delete app;
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("Ctrl+F7"));
        AppSettings::setValue(Keys::fullScreenCapture, QStringLiteral("Shift+F8"));
        app = new AppComposition;
        window = app->editor();
        QVERIFY(xdotool({"key", "ctrl+F7"}));
        QPointer<SelectRegion> overlay = openOverlay();
        QVERIFY(overlay);
        QVERIFY(xdotool({"key", "Escape"}));
        QVERIFY(TestEnv::waitFor([&] { return overlay.isNull(); }));
        QVERIFY(xdotool({"key", "shift+F8"}));
        QVERIFY(editorShown());
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("Print"));
        AppSettings::setValue(Keys::fullScreenCapture, QStringLiteral("Ctrl+Print"));
    }

    // exec runs a nested event loop, and the zero-delay timer runs the checks inside it while the
    // modal question is open. A failed QVERIFY only returns from the lambda, so checked records
    // whether all its checks passed.
    void hotkeysWaitForAnOpenModalDialog()
    {
        // The editor holds a picture and asks something (as Save As does).
        app->capture()->openFile(writeImage(QStringLiteral("asked.png"), {200, 50}, Qt::red));
        QVERIFY(editorShown());
        const QPixmap asked = doc()->screenImage;
        QDialog question(window);
        question.setModal(true);
        bool checked = false;
        QTimer::singleShot(0, &question, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&question));
            // Both hotkeys, then a key of our own whose arrival proves both
            // were delivered: no capture started behind the question.
            QxtGlobalShortcut marker{QKeySequence(Qt::Key_F12)};
            QSignalSpy markerSpy(&marker, &QxtGlobalShortcut::activated);
            QVERIFY(xdotool({"key", "Print"}));
            QVERIFY(xdotool({"key", "ctrl+Print"}));
            QVERIFY(xdotool({"key", "F12"}));
            // Waits up to 5 seconds for the marker key.
            QVERIFY(markerSpy.wait(5000));
            QCOMPARE(overlayCount(), 0);
            // Compared as QImage because QPixmap has no equality operator.
            QVERIFY(doc()->screenImage.toImage() == asked.toImage());
            QVERIFY(window->isVisible()); // not hidden for a grab either
            checked = true;
            question.reject();
        });
        question.exec();
        QVERIFY(checked);
        // Ignored, not queued: nothing starts once the question is answered,
        // and the next press works.
        QCOMPARE(overlayCount(), 0);
        QVERIFY(doc()->screenImage.toImage() == asked.toImage());
        QVERIFY(xdotool({"key", "Print"}));
        QPointer<SelectRegion> overlay = openOverlay();
        QVERIFY(overlay);
        QVERIFY(xdotool({"key", "Escape"}));
        QVERIFY(TestEnv::waitFor([&] { return overlay.isNull(); }));
    }

    // The tray's activated signal is emitted directly; no real tray click is made.
    void trayClickOverTheEditorAddsAPicture()
    {
        app->capture()->openFile(writeImage(QStringLiteral("shown.png"), {200, 50}, Qt::red));
        QVERIFY(editorShown());
        QSystemTrayIcon* icon = app->tray()->systemTrayIcon();
        // Double, middle and context clicks are no captures.
        for (auto reason : {QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick,
                            QSystemTrayIcon::Context})
            emit icon->activated(reason);
        QCOMPARE(overlayCount(), 0);

        // A plain click closes the open dialogs and adds a region below.
        QDialog box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        emit icon->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!box.isVisible());
        QPointer<SelectRegion> overlay = openOverlay();
        QVERIFY(overlay);
        // The corners (10,10) to (109,39) are inclusive, giving 100x30; stacked under the 200x50
        // picture this makes 200x80.
        emit overlay->regionSelected(QPoint(10, 10), QPoint(109, 39));
        QVERIFY(editorShown());
        QCOMPARE(doc()->screenImage.size(), QSize(200, 80));
    }

    // Both sides must be at least 10 for a file to be accepted; the broken row has no valid size.
    void openRefusesSmallOrBrokenImages_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("9 x 500") << QSize(9, 500) << false;
        QTest::newRow("500 x 9") << QSize(500, 9) << false;
        QTest::newRow("10 x 10") << QSize(10, 10) << true;
        QTest::newRow("broken") << QSize() << false;
    }

    void openRefusesSmallOrBrokenImages()
    {
        QFETCH(QSize, size);
        QFETCH(bool, accepted);
        QString path;
        if (size.isValid()) {
            path = writeImage(QStringLiteral("open.png"), size, Qt::blue);
        } else {
            // Writes plain text under a .png name so that decoding fails.
            path = QDir(QDir::tempPath()).filePath(QStringLiteral("broken.png"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        // Records dialog requests instead of showing them; with no answer set an open-file request
        // comes back cancelled, as openAsksForTheFile relies on.
        DialogScript dialogs;
        app->capture()->openFile(path);
        if (accepted) {
            QVERIFY(dialogs.asked().isEmpty());
            QVERIFY(editorShown());
            QCOMPARE(doc()->screenImage.size(), size);
            checkEnteredOnce();
        } else {
            // A refused file raises exactly one message and leaves the editor hidden and empty.
            QCOMPARE(dialogs.asked().size(), 1);
            QCOMPARE(dialogs.asked().at(0).kind, DialogRequest::Message);
            QCOMPARE(dialogs.asked().at(0).text, QStringLiteral("Image very small or is broken!"));
            QVERIFY(doc()->screenImage.isNull());
            QVERIFY(doc()->history.isEmpty());
            QVERIFY(!window->isVisible());
        }
    }

    void openAsksForTheFile()
    {
        // Cleared so that the first dialog falls back to the Pictures folder.
        AppSettings::setValue(Keys::lastOpenFolder, QString());
        const QString folder = QDir::tempPath() + QStringLiteral("/opened here");
        QVERIFY(QDir().mkpath(folder));
        QImage webp(40, 30, QImage::Format_RGB32);
        webp.fill(Qt::green);
        const QString path = folder + QStringLiteral("/asked.webp");
        // Needs an image plugin that writes webp.
        QVERIFY(webp.save(path, "webp"));
        DialogScript dialogs;
        app->capture()->openFile(); // cancelled
        QCOMPARE(dialogs.asked().size(), 1);
        const DialogRequest& request = dialogs.asked().at(0);
        QCOMPARE(request.kind, DialogRequest::OpenFile);
        QCOMPARE(request.title, QStringLiteral("Open Image"));
        // Every format the image plugins read, the usual ones first;
        // projects beside them.
        const QStringList filters = request.text.split(QStringLiteral(";;"));
        QCOMPARE(filters.size(), 2);
        QVERIFY2(filters.at(0).startsWith(
                     QStringLiteral("Image Files (*.png *.jpg *.jpeg *.bmp *.gif *.webp ")),
                 qPrintable(filters.at(0)));
        // Each pattern must be followed by a space or the closing bracket, so a pattern cannot
        // pass merely as the prefix of a longer one, such as "*.tif" inside "*.tiff".
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            QVERIFY2(filters.at(0).contains(QStringLiteral("*.%1 ").arg(QString(format))) ||
                         filters.at(0).contains(QStringLiteral("*.%1)").arg(QString(format))),
                     format.constData());
        // The second filter is the project-file one.
        QCOMPARE(filters.at(1), QStringLiteral("Zorvane projects (*.zorvane)"));
        // The Pictures folder before anything was opened; then the folder of
        // the last picture opened.
        QCOMPARE(request.initial, QDir::homePath() + QStringLiteral("/Pictures"));
        QVERIFY(doc()->screenImage.isNull());

        // The next open-file request returns this path.
        dialogs.answer(path);
        app->capture()->openFile();
        QVERIFY(editorShown());
        QCOMPARE(doc()->screenImage.size(), QSize(40, 30));
        app->capture()->openFile(); // cancelled
        // Three requests: cancelled, answered, cancelled; the third starts in the folder of the
        // file opened by the second.
        QCOMPARE(dialogs.asked().size(), 3);
        QCOMPARE(dialogs.asked().at(2).initial, folder);
    }

    // A 500x40 red picture plus a dropped 300x30 blue one gives 500x70, with the narrower image
    // left-aligned at y 40 and the rest filled white.
    void droppedImageIsStackedBelow()
    {
        app->capture()->openFile(writeImage(QStringLiteral("wide.png"), {500, 40}, Qt::red));
        QVERIFY(editorShown());
        doc()->objects.append(DrawObject());
        doc()->pushHistory();
        // Undo leaves a redo state; the append must drop it, which is why redo ends up disabled.
        doc()->undo(); // a redo state that the append drops
        // The window is moved first to check that stacking does not place it again.
        window->move(40, 30);
        QVERIFY(TestEnv::waitFor([&] { return window->pos() == QPoint(40, 30); }));

        // Dropped on the editor (an opened file would replace the picture).
        app->capture()->openDroppedFiles(
            {writeImage(QStringLiteral("narrow.png"), {300, 30}, Qt::blue)});
        const QImage stacked = asRgb(doc()->screenImage);
        QCOMPARE(stacked.size(), QSize(500, 70));
        QCOMPARE(stacked.pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(stacked.pixelColor(490, 10), QColor(Qt::red));
        QCOMPARE(stacked.pixelColor(10, 60), QColor(Qt::blue));
        QCOMPARE(stacked.pixelColor(299, 69), QColor(Qt::blue));
        QCOMPARE(stacked.pixelColor(300, 40), QColor(Qt::white));
        QCOMPARE(stacked.pixelColor(499, 69), QColor(Qt::white));

        QCOMPARE(window->pos(), QPoint(40, 30)); // not placed again
        QCOMPARE(doc()->imageHistory.size(), 2);
        QCOMPARE(doc()->history.size(), 2); // first state + the appended image
        // After the append the new marker refers to image 1, the second entry of imageHistory.
        QCOMPARE(doc()->historyIndex, -1);
        QCOMPARE(doc()->objects.last().imageIndex, 1);
        QVERIFY(window->findChild<QPushButton*>("bt_undo")->isEnabled());
        QVERIFY(!window->findChild<QPushButton*>("bt_redo")->isEnabled());
        QCOMPARE(window->editorCanvas()->size(), QSize(500, 70));
    }

    // The rows show that uppercase, double and .bmp suffixes are refused on drop, while .jpeg,
    // .png, .gif and .jpg are taken.
    void dropOpensOnlyExactSuffixes_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QSize>("result"); // invalid: nothing opened
        QTest::newRow("a.PNG") << QStringList{"a.PNG"} << QSize();
        QTest::newRow("b.tar.png") << QStringList{"b.tar.png"} << QSize();
        QTest::newRow("c.bmp") << QStringList{"c.bmp"} << QSize();
        QTest::newRow("d.jpeg") << QStringList{"d.jpeg"} << QSize(60, 20);
        // skip.txt is ignored, so three 60x20 images stack into 60x60.
        QTest::newRow("several, stacked in order")
            << QStringList{"e.png", "skip.txt", "f.gif", "g.jpg"} << QSize(60, 60);
    }

    void dropOpensOnlyExactSuffixes()
    {
        QFETCH(QStringList, names);
        QFETCH(QSize, result);
        const QList<QColor> colors{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        QList<QUrl> urls;
        for (int i = 0; i < names.size(); ++i) {
            // Every file holds PNG data whatever its name, so acceptance depends only on the name;
            // colour i goes with name i, so skip.txt gets green.
            const QString path = writeImage(names.at(i), {60, 20}, colors.at(i), "PNG");
            QVERIFY(!path.isEmpty());
            urls << QUrl::fromLocalFile(path);
        }
        QMimeData data;
        data.setUrls(urls);
        // The window must accept the drag entry as a copy for the drop to make sense.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Set up before the drop so that any message about refused files would be recorded; none
        // is expected.
        DialogScript dialogs;
        QApplication::sendEvent(window, &drop);
        QVERIFY(dialogs.asked().isEmpty());

        if (!result.isValid()) {
            QVERIFY(doc()->screenImage.isNull());
            QVERIFY(!window->isVisible());
            return;
        }
        QVERIFY(editorShown());
        const QImage image = asRgb(doc()->screenImage);
        QCOMPARE(image.size(), result);
        if (names.size() > 1) {
            // Rows at y 5, 25 and 45 hold the first, third and fourth colours, so green from the
            // skipped file must not appear.
            QCOMPARE(image.pixelColor(5, 5), colors.at(0));
            QCOMPARE(image.pixelColor(5, 25), colors.at(2));
            QCOMPARE(image.pixelColor(5, 45), colors.at(3));
        }
    }

    // Text-only data, even a path, must be refused.
    void dragWithoutFilesIsRefused()
    {
        QMimeData data;
        data.setText(QStringLiteral("/tmp/x.png"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // A new event starts out accepted, so it is reset first; any acceptance must then come
        // from the window.
        enter.setAccepted(false);
        QApplication::sendEvent(window, &enter);
        QVERIFY(!enter.isAccepted());
    }
};

// QTEST_MAIN creates the QApplication and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestCapture)
#include "tst_capture.moc"
