// SPDX-License-Identifier: GPL-3.0-or-later
// The built zorvane on a headless KWin session with the outputs wlrun was
// given (one or two, scale 1 or 2): a full-screen capture equals the
// portal's own screenshot, the region overlay covers every output, and a
// region dragged on it with injected pointer input, on either output or
// across both, gives exactly the device pixels it covers; the loupe picks
// the device pixel under the pointer. The captures are
// saved to a folder (no editor), so what is compared is what the user gets.
#include "waylandsession.h"

#include "core/appsettings.h"
#include "testenv.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace {

// The device pixels of a logical rectangle of the desktop (whole pixels
// at the scales tested here).
QRect devicePart(const QRect& logical)
{
    const qreal s = WaylandSession::scale();
    return QRect(QPoint(qRound(logical.left() * s), qRound(logical.top() * s)),
                 QSize(qRound(logical.width() * s), qRound(logical.height() * s)));
}

// One output's part of the pattern, one image pixel to a device pixel.
class PatternWindow : public QWidget {
public:
    PatternWindow(const QImage& desktop, QScreen* screen)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        picture = desktop.copy(devicePart(screen->geometry()));
        picture.setDevicePixelRatio(WaylandSession::scale());
        winId();
        windowHandle()->setScreen(screen);
        showFullScreen();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
    }

private:
    QImage picture;
};

} // namespace

class WaylandOverlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), WaylandSession::outputCount());
        for (QScreen* screen : screens) {
            QCOMPARE(screen->devicePixelRatio(), WaylandSession::scale());
            QCOMPARE(screen->geometry().size(), WaylandSession::outputSize());
        }
        desktop = WaylandSession::positionPattern(WaylandSession::devicePixels());
        for (QScreen* screen : screens)
            patternWindows.append(new PatternWindow(desktop, screen));
        parkPointer();
        QVERIFY(desktopShown());

        saved = QDir(TestEnv::root()).filePath(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(saved));
        session.writeSettings();
        AppSettings::setValue(Keys::afterCapture, QStringLiteral("save"));
        AppSettings::setValue(Keys::saveFolder, saved);
        AppSettings::setValue(Keys::imageFormat, QStringLiteral("png"));
        QVERIFY(session.startApp());
    }

    void cleanupTestCase() { qDeleteAll(patternWindows); }

    // A failed step leaves no overlay behind for the next one (Escape,
    // evdev 1).
    void cleanup()
    {
        if (QTest::currentTestFailed())
            session.input({"key", "1"});
    }

    // A capture saved is exactly the device pixels it covers: the whole
    // desktop from the tray menu equals the portal's own screenshot, and a
    // region dragged on the overlay (which covers every output), on either
    // output or across both, the part of it between its two end pixels.
    void captureSavesItsDevicePixels_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("full screen from the tray menu") << QPoint() << QPoint();
        QTest::newRow("first output") << QPoint(100, 100) << QPoint(600, 400);
        QTest::newRow("dragged up and left") << QPoint(901, 655) << QPoint(333, 77);
        if (WaylandSession::outputCount() < 2)
            return;
        const int second = WaylandSession::outputSize().width();
        QTest::newRow("second output") << QPoint(second + 150, 120) << QPoint(second + 820, 530);
        QTest::newRow("across outputs") << QPoint(second - 300, 200) << QPoint(second + 250, 480);
    }

    void captureSavesItsDevicePixels()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        parkPointer();
        QVERIFY(desktopShown());
        const QImage reference = WaylandSession::screenshot();
        QCOMPARE(reference.size(), WaylandSession::devicePixels());
        const bool whole = from.isNull() && to.isNull();
        QRect part(QPoint(), reference.size());
        if (whole) {
            QVERIFY(session.chooseFromTrayMenu(QStringLiteral("Capture Full Screen")));
        } else {
            QVERIFY(session.activateTray());
            QVERIFY(overlayOnEveryOutput());
            QVERIFY(session.drag(from, to));
            parkPointer();
            part = devicePart(QRect(from, to).normalized());
        }
        const QImage taken = nextSaved();
        QCOMPARE(taken.size(), part.size());
        QVERIFY(taken == reference.copy(part));
        // The pointer waits in a corner no region reaches.
        if (!whole)
            QVERIFY(taken == desktop.copy(part));
        // The overlay is gone from every output.
        QVERIFY(desktopShown());
    }

    // The loupe reads the device pixel under the pointer, on any output:
    // Ctrl+L shows it, Ctrl+C copies that pixel's color; Escape then closes
    // the overlay on every output and nothing is taken.
    void loupeColorAndEscape()
    {
        parkPointer();
        QVERIFY(desktopShown());
        QVERIFY(session.activateTray());
        QVERIFY(overlayOnEveryOutput());
        const QRect last = QGuiApplication::screens().last()->geometry();
        const QPoint at = last.topLeft() + QPoint(333, 222);
        // Ctrl+L (evdev 29, 38), a move there, Ctrl+C (29, 46).
        const QStringList ctrlL{"keydown", "29", "key", "38", "keyup", "29"};
        const QStringList ctrlC{"keydown", "29", "key", "46", "keyup", "29"};
        QVERIFY(session.input(ctrlL + moveTo(at - QPoint(5, 5)) + moveTo(at) + ctrlC));
        const QPoint pixel = devicePart(QRect(at, QSize(1, 1))).topLeft();
        const QString expected = QColor(desktop.pixel(pixel)).name();
        QString copied;
        QVERIFY2(TestEnv::waitFor(
                     [&] {
                         copied = QString::fromUtf8(
                             WaylandSession::clipboardData(QStringLiteral("text/plain")));
                         return copied == expected;
                     },
                     30000),
                 qPrintable(copied + QStringLiteral(" instead of ") + expected));
        QVERIFY(session.input({"key", "1"}));
        parkPointer();
        QVERIFY(desktopShown());
        QCOMPARE(QDir(saved).entryList({QStringLiteral("*.png")}, QDir::Files).size(), savedCount);
    }

private:
    // A pointer move and a short pause, as fake input steps.
    static QStringList moveTo(const QPoint& at)
    {
        return {"move", QString::number(at.x()), QString::number(at.y()), "wait", "50"};
    }

    // Waits until every output shows the frozen desktop dimmed: each has
    // its overlay window.
    bool overlayOnEveryOutput() const
    {
        return TestEnv::waitFor(
            [&] {
                const QImage now = WaylandSession::screenshot();
                for (const QScreen* screen : QGuiApplication::screens()) {
                    const QRect output = devicePart(screen->geometry());
                    // Away from the hint, the loupe and the crosshair.
                    const QRect probe(output.center(), QSize(40, 40));
                    if (now.isNull() || now.copy(probe) == desktop.copy(probe))
                        return false;
                }
                return true;
            },
            30000);
    }

    // The pointer's picture is in every portal screenshot: it waits in
    // the bottom right corner, away from the regions compared.
    void parkPointer()
    {
        const QSize logical(WaylandSession::outputSize().width() * WaylandSession::outputCount(),
                            WaylandSession::outputSize().height());
        QVERIFY(session.input(
            {"move", QString::number(logical.width() - 1), QString::number(logical.height() - 1)}));
    }

    // Waits until the screen shows the pattern (the pointer's corner aside).
    bool desktopShown() const
    {
        const int corner = qRound(100 * WaylandSession::scale());
        const QRect top(0, 0, desktop.width(), desktop.height() - corner);
        const QRect left(0, 0, desktop.width() - corner, desktop.height());
        return TestEnv::waitFor(
            [&] {
                const QImage now = WaylandSession::screenshot();
                return now.size() == desktop.size() && now.copy(top) == desktop.copy(top) &&
                       now.copy(left) == desktop.copy(left);
            },
            30000);
    }

    // Waits for the next picture saved to the folder.
    QImage nextSaved()
    {
        QImage picture;
        TestEnv::waitFor(
            [&] {
                const QStringList files =
                    QDir(saved).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Time);
                if (files.size() <= savedCount)
                    return false;
                picture = QImage(QDir(saved).filePath(files.first()));
                return !picture.isNull();
            },
            30000);
        ++savedCount;
        return picture.convertToFormat(QImage::Format_RGB32);
    }

    WaylandSession session;
    QImage desktop;
    QList<PatternWindow*> patternWindows;
    QString saved;
    int savedCount = 0;
};

QTEST_MAIN(WaylandOverlay)
#include "tst_wayland_overlay.moc"
