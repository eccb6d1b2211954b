// SPDX-License-Identifier: GPL-3.0-or-later
// Pins: the editor's Pin button (Ctrl+P) and "capture --pin" put the
// picture in a frameless window above the others, in a thin frame over the
// place it was captured from (a whole screen: smaller, in the middle of
// it); a drag moves it, the wheel zooms it, Ctrl and the wheel make it
// fainter, Escape or a double click closes it, and several stay side by
// side. Its context menu copies, saves, sets the opacity and closes it.
#include "desktoppattern.h"
#include "e2escenario.h"
#include "testenv.h"

#include <QtTest>

namespace {

const QString pinName = QStringLiteral("Zorvane Pin");

QList<AppWindow> pins(const E2eSession& s)
{
    QList<AppWindow> found;
    for (const AppWindow& w : s.visibleWindows())
        if (w.name == pinName)
            found << w;
    return found;
}

// _NET_WM_WINDOW_OPACITY as a fraction; 1 when not set.
double opacity(quint32 id)
{
    const QString out =
        E2eSession::run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id),
                                                  QStringLiteral("_NET_WM_WINDOW_OPACITY")});
    bool ok = false;
    const double raw = out.section(QLatin1Char('='), 1).trimmed().toDouble(&ok);
    return ok ? raw / 4294967295.0 : 1.0;
}

// The pin's frame: a blue line outside, a white one inside, on every side.
bool showsFrame(const QImage& shown, const QRect& pin)
{
    const QRgb outer = qRgb(40, 130, 230), inner = qRgb(255, 255, 255);
    const QPoint mids[] = {{pin.center().x(), pin.top()},
                           {pin.center().x(), pin.bottom()},
                           {pin.left(), pin.center().y()},
                           {pin.right(), pin.center().y()}};
    for (const QPoint& p : mids) {
        const QPoint in = p + QPoint(p.x() == pin.left()    ? 1
                                     : p.x() == pin.right() ? -1
                                                            : 0,
                                     p.y() == pin.top()      ? 1
                                     : p.y() == pin.bottom() ? -1
                                                             : 0);
        if (shown.pixel(p) != outer || shown.pixel(in) != inner)
            return false;
    }
    return true;
}

} // namespace

class Pin : public E2eScenario {
    Q_OBJECT

private slots:
    void pinFromTheEditor()
    {
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
        s->moveMouse(QPoint(1500, 900));
        s->key(QStringLiteral("Print"));
        QVERIFY(!s->waitForWindow(QStringLiteral("SelectRegion")).isNull());
        const QRect region(400, 300, 200, 100);
        s->drag(region.topLeft(), region.bottomRight());
        const AppWindow editor = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(s->waitForActive(editor));

        s->key(QStringLiteral("ctrl+p"));
        AppWindow pin = s->waitForWindow(pinName);
        QVERIFY(!pin.isNull());
        // Over the captured area, the picture where it was taken from, in a
        // frame of two pixels around it.
        QCOMPARE(pin.geometry, region.adjusted(-2, -2, 2, 2));
        // Frameless: the window manager adds nothing around it.
        QCOMPARE(E2eSession::frameGeometry(pin), pin.geometry);
        const QImage expected = DesktopPattern::part(region);
        QVERIFY(s->waitForImage(expected, pin.geometry));
        QCOMPARE(E2eSession::findImage(s->grabDisplay(), pin.geometry, expected), region.topLeft());
        QVERIFY(showsFrame(s->grabDisplay(), pin.geometry));

        // Copy and Save... of its context menu give the pinned picture.
        QVERIFY(s->chooseFromContextMenu(region.center(), {QStringLiteral("c")}));
        QCOMPARE(s->waitForClipboardPicture(), expected);
        QVERIFY(s->chooseFromContextMenu(region.center(), {QStringLiteral("s")}));
        const AppWindow dialog = s->waitForWindow(QStringLiteral("Save As"));
        QVERIFY(s->waitForActive(dialog));
        const QString path = QDir::homePath() + QStringLiteral("/pinned/pin.png");
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        s->key(QStringLiteral("ctrl+a"));
        s->type(path);
        s->key(QStringLiteral("Return"));
        QVERIFY(s->waitForWindowGone(dialog));
        QVERIFY(TestEnv::waitFor([&] { return QFileInfo::exists(path); }));
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), expected);
        pin = s->waitForWindow(pinName);
        QVERIFY(s->waitForActive(pin));

        // A drag moves it by the same distance.
        const QPoint start = pin.geometry.center();
        s->drag(start, start + QPoint(120, 60));
        QVERIFY(TestEnv::waitFor([&] {
            pin = s->waitForWindow(pinName);
            return pin.geometry.center() == start + QPoint(120, 60);
        }));

        // One wheel step up zooms by 1.25; with Ctrl one step down takes a
        // tenth of its opacity.
        s->moveMouse(pin.geometry.center());
        E2eSession::run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("4")});
        QVERIFY(TestEnv::waitFor(
            [&] { return s->waitForWindow(pinName).geometry.size() == QSize(254, 129); }));
        E2eSession::run(QStringLiteral("xdotool"),
                        {QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("click"),
                         QStringLiteral("5"), QStringLiteral("keyup"), QStringLiteral("ctrl")});
        QVERIFY(TestEnv::waitFor([&] { return qAbs(opacity(pin.id) - 0.9) < 0.001; }));

        // A second pin of the same picture; Escape closes the one with the
        // focus, a double click the other.
        // Back to the editor, as Alt+Tab would.
        E2eSession::run(QStringLiteral("xdotool"),
                        {QStringLiteral("windowactivate"), QString::number(editor.id)});
        QVERIFY(s->waitForActive(editor));
        s->key(QStringLiteral("ctrl+p"));
        QVERIFY(TestEnv::waitFor([&] { return pins(*s).size() == 2; }));
        const AppWindow second = pins(*s).last().id == pin.id ? pins(*s).first() : pins(*s).last();
        QVERIFY(s->waitForActive(second));
        s->key(QStringLiteral("Escape"));
        QVERIFY(s->waitForWindowGone(second));
        QCOMPARE(pins(*s).size(), 1);
        const QPoint on = s->waitForWindow(pinName).geometry.center();
        E2eSession::run(QStringLiteral("xdotool"),
                        {QStringLiteral("mousemove"), QString::number(on.x()),
                         QString::number(on.y()), QStringLiteral("click"),
                         QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
        QVERIFY(s->waitForWindowGone(pinName));
    }

    void pinFromTheCommandLine()
    {
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
        s->moveMouse(QPoint(1500, 900));
        int status = -1;
        E2eSession::run(TestEnv::binDir() + QStringLiteral("/zorvane"),
                        {QStringLiteral("capture"), QStringLiteral("full"), QStringLiteral("--pin"),
                         QStringLiteral("--no-pointer")},
                        &status);
        QCOMPARE(status, 0);
        const AppWindow pin = s->waitForWindow(pinName);
        QVERIFY(!pin.isNull());
        // Not the screen as it was, standing still: smaller, framed, in the
        // middle, the desktop around it.
        const QRect screen(0, 0, 1920, 1080);
        QVERIFY(screen.contains(pin.geometry));
        QVERIFY(pin.geometry.width() < 1920 * 0.95 && pin.geometry.width() > 1920 * 0.8);
        QVERIFY((pin.geometry.center() - screen.center()).manhattanLength() < 4);
        QVERIFY(TestEnv::waitFor([&] { return showsFrame(s->grabDisplay(), pin.geometry); }));

        // Its context menu: the opacity in steps, then Close.
        QVERIFY(s->chooseFromContextMenu(pin.geometry.center(),
                                         {QStringLiteral("o"), QStringLiteral("5")}));
        QVERIFY(TestEnv::waitFor([&] { return qAbs(opacity(pin.id) - 0.5) < 0.001; }));
        QVERIFY(s->chooseFromContextMenu(pin.geometry.center(), {QStringLiteral("l")}));
        QVERIFY(s->waitForWindowGone(pinName));
    }
};

QTEST_MAIN(Pin)
#include "tst_e2e_pin.moc"
