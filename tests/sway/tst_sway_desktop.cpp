// SPDX-License-Identifier: GPL-3.0-or-later
// The built zorvane on a headless sway session (swayrun), as a sway user
// meets it: its icon in swaybar, where a left click opens the region overlay
// and a right click Zorvane's own window; a full-screen capture from the
// command line is pixel for pixel the portal's own screenshot, twice in a
// row (the wlroots backend writes every screenshot to one file); a region
// dragged on the overlay with the pointer (a wlroots virtual pointer) is
// exactly that part of the desktop; a copy reaches the clipboard (wl-paste);
// the key binding that Settings shows, given to sway as it is, opens the
// overlay; a screen recording the portal refuses says why.
#include "patternwindow.h"
#include "waylandsession.h"

#include "settings/desktopshortcuts.h"
#include "video/screenrecorder.h"
#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

namespace {

// The titles of the windows sway has, from its tree.
void collectTitles(const QJsonObject& node, QStringList* titles)
{
    if (node.value(QStringLiteral("pid")).toInt() > 0)
        titles->append(node.value(QStringLiteral("name")).toString());
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
            collectTitles(child.toObject(), titles);
}

QStringList windowTitles()
{
    QStringList titles;
    collectTitles(QJsonDocument::fromJson(
                      WaylandSession::run(QStringLiteral("swaymsg"),
                                          {QStringLiteral("-t"), QStringLiteral("get_tree")})
                          .toUtf8())
                      .object(),
                  &titles);
    return titles;
}

bool swaymsg(const QString& command)
{
    int code = -1;
    WaylandSession::run(QStringLiteral("swaymsg"), {command}, &code);
    return code == 0;
}

// A key as sway's keyboard sees it, through a virtual keyboard.
bool press(const QString& keysym)
{
    int code = -1;
    WaylandSession::run(QStringLiteral("wtype"), {QStringLiteral("-k"), keysym}, &code);
    return code == 0;
}

// Whether the region overlay is up, as sway's tree says. The screen is not
// watched for it: the portal's wlroots backend writes every screenshot to
// one file, and a screenshot of the test's own, taken while the program's
// is under way, would take the program's picture from it.
bool overlayUp()
{
    return windowTitles().contains(QStringLiteral("SelectRegion"));
}

QString zorvane()
{
    return TestEnv::binDir() + QStringLiteral("/zorvane");
}

} // namespace

class SwayDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        session.writeSettings();
        // The pointer waits in the corner (the portal's pictures leave it
        // out, but the overlay's crosshair follows it).
        QVERIFY(session.input({"move", QString::number(corner().x()), QString::number(corner().y())}));
        bare = WaylandSession::screenshot();
        QCOMPARE(bare.size(), WaylandSession::devicePixels());
    }

    void cleanupTestCase() { delete patternWindow; }

    // A failed step leaves no overlay behind for the next one.
    void cleanup()
    {
        if (QTest::currentTestFailed())
            press(QStringLiteral("Escape"));
    }

    // The icon comes up in swaybar. A left click on it opens the region
    // overlay (Escape ends it); a right click, where swaybar shows no menu
    // of the item's, opens Zorvane's window.
    void trayIconInSwaybar()
    {
        QVERIFY(session.startApp());
        QRect icon;
        // swaybar draws the item once it has read its icon.
        QVERIFY(TestEnv::waitFor(
            [&] {
                icon = WaylandSession::changedArea(bare, WaylandSession::screenshot());
                return icon.isValid();
            },
            30000));
        const QImage withIcon = WaylandSession::screenshot();
        qInfo() << "tray icon at" << icon;
        QVERIFY(icon.top() < 40 && icon.width() < 64);

        QVERIFY(click(icon.center(), 272));
        QVERIFY(overlayShown(withIcon));
        QVERIFY(press(QStringLiteral("Escape")));
        QVERIFY(TestEnv::waitFor([&] { return WaylandSession::screenshot() == withIcon; }, 30000));

        const QString title = QStringLiteral("Zorvane Capture");
        QVERIFY(!windowTitles().contains(title));
        QVERIFY(click(icon.center(), 273));
        QVERIFY2(TestEnv::waitFor([&] { return windowTitles().contains(title); }, 30000),
                 qPrintable(windowTitles().join(QLatin1String(", "))));
        // Closed, it goes back to the tray: the program still runs.
        QVERIFY(swaymsg(QStringLiteral("[title=\"%1\"] kill").arg(title)));
        QVERIFY(TestEnv::waitFor([&] { return !windowTitles().contains(title); }, 30000));
        QCOMPARE(session.app().state(), QProcess::Running);
    }

    // "zorvane capture full --path FILE" twice, the desktop changed between:
    // each picture is the portal's own screenshot of its still desktop,
    // although the portal writes both to the same file.
    void fullScreenEqualsPortalScreenshot()
    {
        const QImage pattern = WaylandSession::positionPattern(WaylandSession::outputSize());
        for (const QImage& picture : {pattern, pattern.mirrored(true, false)}) {
            if (!patternWindow) {
                patternWindow = new PatternWindow(picture);
                patternWindow->showFullScreen();
            }
            patternWindow->setPicture(picture);
            QVERIFY(desktopShown(picture));
            const QImage taken = WaylandSession::captureFullFromCommandLine();
            QVERIFY2(taken == stillDesktop,
                     qPrintable(WaylandSession::describeDifference(stillDesktop, taken)));
        }
    }

    // "zorvane capture region --path FILE": the overlay comes up, a
    // rectangle is dragged with the pointer, and the file holds exactly
    // that part of the desktop.
    void regionDraggedOnOverlay()
    {
        const QString file = QDir(TestEnv::root()).filePath(QStringLiteral("region.png"));
        QProcess command;
        command.setProcessChannelMode(QProcess::ForwardedChannels);
        command.start(zorvane(), {QStringLiteral("capture"), QStringLiteral("region"),
                                  QStringLiteral("--path"), file});
        const QRect region(QPoint(100, 100), QPoint(600, 400));
        QVERIFY(dragOnOverlay(region));
        QVERIFY(command.waitForFinished(60000));
        QCOMPARE(command.exitCode(), 0);
        const QImage taken = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(taken.size(), region.size());
        QVERIFY(taken == stillDesktop.copy(region));
    }

    // A full-screen capture copied to the clipboard: wl-paste reads the
    // same picture back as a PNG.
    void clipboardHoldsTheCapture()
    {
        QVERIFY(desktopShown(stillDesktop));
        int code = -1;
        WaylandSession::run(zorvane(),
                            {QStringLiteral("capture"), QStringLiteral("full"),
                             QStringLiteral("--clipboard")},
                            &code, 60000);
        QCOMPARE(code, 0);
        QImage pasted;
        QVERIFY(TestEnv::waitFor(
            [&] {
                if (!WaylandSession::clipboardTypes().contains(QStringLiteral("image/png")))
                    return false;
                pasted = QImage::fromData(WaylandSession::clipboardData(QStringLiteral("image/png")),
                                          "PNG")
                             .convertToFormat(QImage::Format_RGB32);
                return !pasted.isNull();
            },
            30000));
        QVERIFY2(pasted == stillDesktop,
                 qPrintable(WaylandSession::describeDifference(stillDesktop, pasted)));
    }

    // The region key as Settings → Hot Keys shows it for sway, given to
    // sway as it stands: the key opens the overlay of the running copy.
    void bindsymLineOpensTheOverlay()
    {
        const QStringList lines = DesktopShortcuts::swayLines(zorvane());
        QVERIFY(!lines.isEmpty());
        const QString line = lines.first();
        QVERIFY2(line.startsWith(QLatin1String("bindsym Print exec ")) &&
                     line.endsWith(QLatin1String(" --capture-region")),
                 qPrintable(line));
        QVERIFY(swaymsg(line));
        QVERIFY(desktopShown(stillDesktop));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(press(QStringLiteral("Print")));
        QVERIFY(TestEnv::waitFor(overlayUp, 30000));
        qInfo() << "Print to the overlay's window:" << clock.elapsed() << "ms";
        QVERIFY(overlayShown(stillDesktop));
        qInfo() << "Print to the overlay on screen:" << clock.elapsed() << "ms";
        QVERIFY(press(QStringLiteral("Escape")));
        QVERIFY(TestEnv::waitFor([] { return !overlayUp(); }, 30000));
        QVERIFY(desktopShown(stillDesktop));
    }

    // The portal's wlroots backend refuses every screen cast here (sway
    // draws in software, without a GPU buffer format to share): the
    // recorder's failure, which the recording window shows as it is, says
    // why, not only that it failed.
    void screenRecordingRefusalIsExplained()
    {
        std::unique_ptr<ScreenRecorder> recorder(ScreenRecorder::create(nullptr));
        QSignalSpy started(recorder.get(), &ScreenRecorder::started);
        QSignalSpy failed(recorder.get(), &ScreenRecorder::failed);
        QString error;
        QVERIFY2(recorder->start(QStringLiteral("mp4"), QStringLiteral("25"),
                                 QRect(QPoint(0, 0), WaylandSession::outputSize()), &error),
                 qPrintable(error));
        QVERIFY(TestEnv::waitFor([&] { return !started.isEmpty() || !failed.isEmpty(); }, 60000));
        if (!started.isEmpty()) {
            recorder->discard();
            QSKIP("the portal casts the screen here: the recording scenarios apply");
        }
        const QString reason = failed.value(0).value(0).toString();
        QVERIFY2(reason.contains(QLatin1String("xdg-desktop-portal-wlr")) &&
                     reason.contains(QLatin1String("graphics card")),
                 qPrintable(reason));
    }

private:
    static QPoint corner()
    {
        const QSize size = WaylandSession::devicePixels();
        return QPoint(size.width() - 1, size.height() - 1);
    }

    bool click(const QPoint& at, int button) const
    {
        return session.input({"move", QString::number(at.x()), QString::number(at.y()), "wait",
                              "50", "down", QString::number(button), "wait", "50", "up",
                              QString::number(button), "wait", "50", "move",
                              QString::number(corner().x()), QString::number(corner().y())});
    }

    // The overlay's window is up and it is drawn over the desktop (it dims
    // the frozen picture away from its hint, loupe and crosshair): a person
    // acts once it is seen.
    static bool overlayShown(const QImage& desktop)
    {
        const QRect probe(QPoint(900, 500), QSize(40, 40));
        return TestEnv::waitFor(overlayUp, 30000) &&
               TestEnv::waitFor(
                   [&] {
                       const QImage now = WaylandSession::screenshot();
                       return !now.isNull() && now.copy(probe) != desktop.copy(probe);
                   },
                   30000);
    }

    // The overlay is up, follows the pointer, and region is dragged on it.
    bool dragOnOverlay(const QRect& region)
    {
        if (!overlayShown(stillDesktop)) {
            qInfo("the overlay did not come up");
            return false;
        }
        // As a person does, the drag starts once the crosshair moves with
        // the pointer: a press before the overlay has the pointer is lost.
        const QRect around(region.topLeft() - QPoint(30, 30), QSize(60, 60));
        const QImage unmoved = WaylandSession::screenshot();
        int nudge = 0;
        if (!TestEnv::waitFor(
                [&] {
                    const QPoint at = region.topLeft() + QPoint(nudge++ % 2, 0);
                    if (!session.input({"move", QString::number(at.x()), QString::number(at.y())}))
                        return false;
                    const QImage now = WaylandSession::screenshot();
                    return !now.isNull() && now.copy(around) != unmoved.copy(around);
                },
                30000)) {
            qInfo("the overlay did not follow the pointer");
            return false;
        }
        return session.drag(region.topLeft(), region.bottomRight()) &&
               session.input({"move", QString::number(corner().x()), QString::number(corner().y())});
    }

    // Waits until the screen shows picture and nothing else (the pattern
    // window full screen, over the bar) but the pointer in its corner (sway
    // draws it into every screenshot here): that screenshot is the still
    // desktop. Another full-screen window (the overlay) takes sway's
    // full-screen place from the pattern window: it is given it back.
    bool desktopShown(const QImage& picture)
    {
        QImage now;
        const bool shown = TestEnv::waitFor(
            [&] {
                // Two screenshots agree: the pointer, too, has the look
                // the window under it gave it.
                const QImage last = now;
                now = WaylandSession::screenshot();
                if (now.size() == picture.size() &&
                    WaylandSession::changedArea(picture, now).isNull())
                    return now == last;
                swaymsg(QStringLiteral("[pid=%1] fullscreen enable")
                            .arg(QCoreApplication::applicationPid()));
                return false;
            },
            30000);
        if (!shown) {
            now.save(QDir(TestEnv::root()).filePath(QStringLiteral("not-desktop.png")));
            qInfo() << "not the desktop:" << now.size()
                    << WaylandSession::describeDifference(picture, now);
        }
        stillDesktop = now;
        return shown;
    }

    WaylandSession session;
    QImage bare;
    QImage stillDesktop;
    PatternWindow* patternWindow = nullptr;
};

QTEST_MAIN(SwayDesktop)
#include "tst_sway_desktop.moc"
