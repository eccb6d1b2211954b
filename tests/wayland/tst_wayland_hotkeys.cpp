// SPDX-License-Identifier: GPL-3.0-or-later
// The capture hotkeys on a headless KWin Wayland session go through the
// GlobalShortcuts portal: once zorvane has bound them, an injected Print
// opens the selection overlay and Ctrl+Print captures the whole screen into
// the editor.
#include "waylandsession.h"

#include "testenv.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QtTest>

namespace {

// The shortcuts the desktop holds for zorvane's portal session.
QStringList boundShortcuts()
{
    QDBusInterface component(QStringLiteral("org.kde.kglobalaccel"),
                             QStringLiteral("/component/zorvane"),
                             QStringLiteral("org.kde.kglobalaccel.Component"));
    const QDBusReply<QStringList> names = component.call(QStringLiteral("shortcutNames"));
    return names.isValid() ? names.value() : QStringList();
}

} // namespace

class WaylandHotkeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        session.writeSettings();
        QVERIFY(session.startApp());
        // Region, full screen, window, active window, last region and text.
        QVERIFY(TestEnv::waitFor([] { return boundShortcuts().size() == 6; }, 30000));
    }

    void hotkeys_data()
    {
        QTest::addColumn<QStringList>("keys");
        // evdev: 99 Print (SysRq), 29 left Ctrl.
        QTest::newRow("Print: region") << QStringList{"key", "99"};
        QTest::newRow("Ctrl+Print: full screen")
            << QStringList{"keydown", "29", "key", "99", "keyup", "29"};
    }

    void hotkeys()
    {
        QFETCH(QStringList, keys);
        const QImage before = WaylandSession::screenshot();
        QVERIFY(!before.isNull());
        QVERIFY(session.input(keys));
        // The overlay's dimming, or the editor.
        QVERIFY(WaylandSession::waitForScreenChange(before));
        // Escape closes the overlay; Alt+F4 the editor (nothing to save).
        QVERIFY(session.input({"key", "1", "keydown", "56", "key", "62", "keyup", "56"}));
        QVERIFY(TestEnv::waitFor([&] { return WaylandSession::screenshot() == before; }, 30000));
    }

private:
    WaylandSession session;
};

QTEST_MAIN(WaylandHotkeys)
#include "tst_wayland_hotkeys.moc"
