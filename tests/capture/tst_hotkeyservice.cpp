// SPDX-License-Identifier: GPL-3.0-or-later
// The capture hotkeys as the settings set them, on a private X display:
// keys changed while the program runs, a keyboard layout switched under a
// held key, and the two Enter keys.
#include "core/appsettings.h"
#include "capture/hotkeyservice.h"
#include "capture/qxtglobalshortcut.h"
#include "testenv.h"
#include "xtestutil.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/keysymdef.h>

using XTestUtil::keycode;
using XTestUtil::OtherClient;
using XTestUtil::xdotool;

class TestHotkeyService : public QObject {
    Q_OBJECT
private:
    static void setKeys(const QString& region, const QString& fullScreen)
    {
        AppSettings::setValue(Keys::regionCapture, region);
        AppSettings::setValue(Keys::fullScreenCapture, fullScreen);
    }

    // Presses a key nobody else listens to and waits for it: the X server
    // delivers in order, so every earlier key has been delivered by then.
    static bool flushKeys()
    {
        QxtGlobalShortcut marker{QKeySequence(Qt::Key_F12)};
        QSignalSpy spy(&marker, &QxtGlobalShortcut::activated);
        return xdotool({"key", "F12"}) && spy.wait(5000);
    }

    static bool setLayout(const QString& layout)
    {
        return QProcess::execute(QStringLiteral("setxkbmap"), {layout}) == 0;
    }

private slots:
    void applyReplacesTheKeys()
    {
        setKeys("F7", "Shift+F8");
        HotkeyService service;
        service.apply();
        QSignalSpy region(&service, &HotkeyService::regionCaptureRequested);
        QSignalSpy fullScreen(&service, &HotkeyService::fullScreenCaptureRequested);

        // Applying the same keys again takes them again: the old grabs went
        // first, so nothing looks taken by ourselves.
        service.apply();
        QVERIFY(service.region()->shortcut() == QKeySequence("F7"));
        QVERIFY(xdotool({"key", "F7"}));
        QVERIFY(xdotool({"key", "shift+F8"}));
        QVERIFY(flushKeys());
        QCOMPARE(region.count(), 1);
        QCOMPARE(fullScreen.count(), 1);

        // New keys: only they fire, and the old ones are free for others.
        setKeys("F9", "Shift+F10");
        service.apply();
        QVERIFY(xdotool({"key", "F7"}));
        QVERIFY(xdotool({"key", "F9"}));
        QVERIFY(xdotool({"key", "shift+F10"}));
        QVERIFY(flushKeys());
        QCOMPARE(region.count(), 2);
        QCOMPARE(fullScreen.count(), 2);
        OtherClient other;
        QVERIFY(other.grabKey(keycode(XK_F7), 0));
        QVERIFY(other.grabKey(keycode(XK_F8), XCB_MOD_MASK_SHIFT));

        // Suspended, the keys belong to the desktop until resumed.
        service.suspend();
        QVERIFY(!service.isActive());
        QVERIFY(OtherClient().grabKey(keycode(XK_F9), 0));
        service.resume();
        QVERIFY(!OtherClient().grabKey(keycode(XK_F9), 0));
    }

    void releaseFollowsTheGrabNotTheLayout()
    {
        // Z and Y change places between the English and German layouts.
        QVERIFY(setLayout("us"));
        const xcb_keycode_t zKey = keycode(XK_z);
        setKeys("Ctrl+Alt+Z", "Ctrl+Alt+F3");
        HotkeyService service;
        service.apply();
        QVERIFY(!OtherClient().grabKey(zKey, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));

        QVERIFY(setLayout("de"));
        QVERIFY(keycode(XK_z) != zKey);
        service.suspend();
        // The key grabbed under the old layout is free again, and nothing
        // was taken away from the key that is Z now.
        QVERIFY(OtherClient().grabKey(zKey, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
        QVERIFY(setLayout("us"));
    }

    void bothEnterKeysFire_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::newRow("Return") << "Return";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Ctrl+Return") << "Ctrl+Return";
    }
    void bothEnterKeysFire()
    {
        QFETCH(QString, sequence);
        setKeys(sequence, "Ctrl+F4");
        HotkeyService service;
        service.apply();
        QSignalSpy region(&service, &HotkeyService::regionCaptureRequested);
        const QString mods = sequence.startsWith("Ctrl") ? "ctrl+" : "";
        QVERIFY(xdotool({"key", mods + "Return"}));
        QVERIFY(xdotool({"key", mods + "KP_Enter"}));
        QVERIFY(flushKeys());
        QCOMPARE(region.count(), 2);
        service.suspend();
        QVERIFY(OtherClient().grabKey(keycode(XK_Return), 0));
        QVERIFY(OtherClient().grabKey(keycode(XK_KP_Enter), 0));
    }
};

QTEST_MAIN(TestHotkeyService)
#include "tst_hotkeyservice.moc"
