// SPDX-License-Identifier: GPL-3.0-or-later
// Window captures as a person makes them: Alt+Print opens the overlay, the
// window under the pointer is outlined, a click takes that window with the
// window manager's frame from the frozen desktop; a drag still selects a
// region; Alt+Shift+Print takes the focused window at once. The editor's
// Ctrl+C hands the picture to the clipboard, where it is compared with the
// display's own pixels.
#include "e2escenario.h"
#include "targetwindow.h"
#include "testenv.h"

#include <QtTest>

namespace {

const QRgb highlight = qRgb(40, 130, 230);

} // namespace

class CaptureWindow : public E2eScenario {
    Q_OBJECT

    std::unique_ptr<TargetWindow> target;
    QRect client;
    QRect frame;

    // The target shown, framed, painted and with the focus.
    bool showTarget()
    {
        target = std::make_unique<TargetWindow>(QStringLiteral("Target window"),
                                                QRect(420, 260, 400, 300));
        target->show();
        if (!TestEnv::waitFor([&] { return !target->frameOnScreen().isEmpty(); }, 10000))
            return false;
        client = target->clientOnScreen();
        frame = target->frameOnScreen();
        return TestEnv::waitFor(
            [&] { return rgb(s->grabDisplay().copy(client)) == rgb(target->pattern()); }, 10000);
    }

    // The editor's picture through Ctrl+C.
    QImage editorPicture()
    {
        const AppWindow editor = s->waitForWindow(QStringLiteral("Zorvane"));
        if (editor.isNull() || !s->waitForActive(editor))
            return {};
        s->key(QStringLiteral("ctrl+c"));
        QImage picture;
        TestEnv::waitFor(
            [&] {
                picture = QImage::fromData(s->clipboardData(QStringLiteral("image/png")));
                return !picture.isNull();
            },
            10000);
        return rgb(picture);
    }

private slots:
    void clickTakesTheWindowWithItsFrame()
    {
        QVERIFY(showTarget());
        // The window manager draws a frame: the capture must hold more than
        // the client area.
        QVERIFY(frame.contains(client) && frame != client);
        // The pointer waits far from the window; it is drawn into the grab.
        s->moveMouse(QPoint(1700, 950));
        const QImage before = rgb(s->grabDisplay().copy(frame));

        s->key(QStringLiteral("alt+Print"));
        const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"));
        QVERIFY(!overlay.isNull());
        QVERIFY(s->waitForActive(overlay));
        // Hovering outlines the window's frame, inside its edge.
        s->moveMouse(client.center());
        // Away from the crosshair through the pointer.
        const int y = client.center().y() + 40;
        QImage shown;
        const bool outlined = TestEnv::waitFor([&] {
            shown = s->grabDisplay();
            return shown.pixel(frame.left() + 1, y) == highlight &&
                   shown.pixel(frame.right() - 1, y) == highlight;
        });
        QVERIFY2(outlined, qPrintable(QString("left %1 right %2 frame %3,%4 %5x%6")
                                          .arg(shown.pixel(frame.left() + 1, y), 0, 16)
                                          .arg(shown.pixel(frame.right() - 1, y), 0, 16)
                                          .arg(frame.x())
                                          .arg(frame.y())
                                          .arg(frame.width())
                                          .arg(frame.height())));
        s->click(client.center());
        QVERIFY(s->waitForWindowGone(QStringLiteral("SelectRegion")));

        const QImage picture = editorPicture();
        QCOMPARE(picture.size(), frame.size());
        QCOMPARE(picture, before);
        QCOMPARE(picture.copy(client.translated(-frame.topLeft())), rgb(target->pattern()));
    }

    void dragOverAWindowStillSelectsARegion()
    {
        QVERIFY(showTarget());
        s->moveMouse(QPoint(1700, 950));
        // From the tray this time: "Capture &Window".
        QVERIFY(s->chooseFromTrayMenu({QStringLiteral("w")}));
        const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"));
        QVERIFY(s->waitForActive(overlay));
        const QRect region(client.topLeft() + QPoint(20, 30), QSize(101, 61));
        s->drag(region.topLeft(), region.bottomRight());
        const QImage picture = editorPicture();
        QCOMPARE(picture, rgb(target->pattern().copy(region.translated(-client.topLeft()))));
    }

    void activeWindowAtOnce()
    {
        // Its title goes into the name Save proposes.
        s->writeSettings({{QStringLiteral("titleInFileName"), true}});
        QVERIFY(showTarget());
        target->requestActivate();
        QVERIFY(TestEnv::waitFor([&] { return s->activeWindow() == quint32(target->winId()); }));
        s->moveMouse(QPoint(1700, 950));
        const QImage before = rgb(s->grabDisplay().copy(frame));
        s->key(QStringLiteral("alt+shift+Print"));
        const QImage picture = editorPicture();
        QCOMPARE(picture, before);

        s->key(QStringLiteral("ctrl+s"));
        const AppWindow dialog = s->waitForWindow(QStringLiteral("Save As"));
        QVERIFY(s->waitForActive(dialog));
        s->key(QStringLiteral("ctrl+a"));
        s->key(QStringLiteral("ctrl+c"));
        const QString proposed = s->waitForClipboardText(
            [](const QString& text) { return text.contains(QLatin1String("screenshot")); });
        QVERIFY2(proposed.endsWith(QLatin1String("screenshot_Target window_1.png")),
                 qPrintable(proposed));
        s->key(QStringLiteral("Escape"));
        QVERIFY(s->waitForWindowGone(dialog));
    }
};

QTEST_MAIN(CaptureWindow)
#include "tst_e2e_capture_window.moc"
