// SPDX-License-Identifier: GPL-3.0-or-later
// System-wide hotkeys on a private X display: real key presses from xdotool,
// a second X client competing for the same keys.
#include "capture/qxtglobalshortcut.h"
#include "testenv.h"
#include "xtestutil.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/keysymdef.h>

using XTestUtil::OtherClient;
using XTestUtil::xdotool;

class TestGlobalShortcut : public QObject {
    Q_OBJECT
private:
    // Presses a key nobody else listens to and waits for its shortcut: the
    // X server delivers in order, so anything the earlier keys would have
    // caused has been delivered by then.
    void flushKeys()
    {
        QxtGlobalShortcut marker{QKeySequence(Qt::Key_F12)};
        QSignalSpy spy(&marker, &QxtGlobalShortcut::activated);
        QVERIFY(xdotool({"key", "F12"}));
        QVERIFY(spy.wait(5000));
    }

    static bool pressLock(const char* key, quint16 mask, bool on)
    {
        if (bool(XTestUtil::pointerModifierState() & mask) != on)
            xdotool({"key", key});
        return bool(XTestUtil::pointerModifierState() & mask) == on;
    }

private slots:
    void pressesActivate_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("numLock");
        QTest::addColumn<bool>("capsLock");
        QTest::newRow("Print") << "Print"
                               << "Print" << false << false;
        QTest::newRow("Ctrl+Print") << "Ctrl+Print"
                                    << "ctrl+Print" << false << false;
        QTest::newRow("Print, NumLock on") << "Print"
                                           << "Print" << true << false;
        QTest::newRow("Ctrl+Print, NumLock and CapsLock on") << "Ctrl+Print"
                                                             << "ctrl+Print" << true << true;
        QTest::newRow("Ctrl+Shift+F5") << "Ctrl+Shift+F5"
                                       << "ctrl+shift+F5" << false << false;
        QTest::newRow("Meta+Alt+Z") << "Meta+Alt+Z"
                                    << "alt+super+z" << false << true;
    }

    void pressesActivate()
    {
        QFETCH(QString, sequence);
        QFETCH(QString, keys);
        QFETCH(bool, numLock);
        QFETCH(bool, capsLock);
        QVERIFY(pressLock("Num_Lock", XCB_MOD_MASK_2, numLock));
        QVERIFY(pressLock("Caps_Lock", XCB_MOD_MASK_LOCK, capsLock));

        QxtGlobalShortcut shortcut(QKeySequence::fromString(sequence));
        QCOMPARE(shortcut.shortcut().toString(), sequence);
        QSignalSpy spy(&shortcut, &QxtGlobalShortcut::activated);
        QVERIFY(xdotool({"key", keys}));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QxtGlobalShortcut*>(), &shortcut);

        pressLock("Num_Lock", XCB_MOD_MASK_2, false);
        pressLock("Caps_Lock", XCB_MOD_MASK_LOCK, false);
    }

    void otherModifiersDoNotActivate()
    {
        QxtGlobalShortcut print{QKeySequence(Qt::Key_Print)};
        QSignalSpy spy(&print, &QxtGlobalShortcut::activated);
        QVERIFY(xdotool({"key", "shift+Print", "ctrl+Print"}));
        flushKeys();
        QCOMPARE(spy.count(), 0);
    }

    void keyHeldByAnotherClientFails()
    {
        OtherClient other;
        QVERIFY(other.grabKey(XTestUtil::keycode(XK_Print), 0));
        QTest::ignoreMessage(QtWarningMsg, "QxtGlobalShortcut failed to register: \"Print\"");
        auto shortcut = std::make_unique<QxtGlobalShortcut>();
        QVERIFY(!shortcut->setShortcut(QKeySequence(Qt::Key_Print)));
        // The key stays set after a failed registration, so going away
        // reports that there was nothing to release.
        QCOMPARE(shortcut->shortcut(), QKeySequence(Qt::Key_Print));
        QTest::ignoreMessage(QtWarningMsg, "QxtGlobalShortcut failed to unregister: \"Print\"");
        shortcut.reset();
    }

    void partialGrabIsGivenBack()
    {
        // The other client holds only the NumLock variant: our grab fails as
        // a whole and keeps none of the other variants.
        OtherClient other;
        const xcb_keycode_t print = XTestUtil::keycode(XK_Print);
        QVERIFY(other.grabKey(print, XCB_MOD_MASK_2));
        QTest::ignoreMessage(QtWarningMsg, "QxtGlobalShortcut failed to register: \"Print\"");
        QTest::ignoreMessage(QtWarningMsg, "QxtGlobalShortcut failed to unregister: \"Print\"");
        {
            QxtGlobalShortcut shortcut{QKeySequence(Qt::Key_Print)};
        }
        OtherClient third;
        QVERIFY(third.grabKey(print, 0));
        QVERIFY(third.grabKey(print, XCB_MOD_MASK_LOCK));
    }

    void onlyTheFirstKeyCounts()
    {
        QxtGlobalShortcut shortcut(QKeySequence(QStringLiteral("Ctrl+A, B")));
        QCOMPARE(shortcut.shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
        QSignalSpy spy(&shortcut, &QxtGlobalShortcut::activated);
        QVERIFY(xdotool({"key", "ctrl+a"}));
        QVERIFY(spy.wait(5000));
        // B alone is not ours: another client may take it.
        OtherClient other;
        QVERIFY(other.grabKey(XTestUtil::keycode(XK_b), 0));
        QVERIFY(!other.grabKey(XTestUtil::keycode(XK_a), XCB_MOD_MASK_CONTROL));
    }

    void disabledStaysRegisteredAndEmitsNothing()
    {
        QxtGlobalShortcut shortcut{QKeySequence(Qt::Key_Print)};
        QSignalSpy spy(&shortcut, &QxtGlobalShortcut::activated);
        shortcut.setDisabled(true);
        QVERIFY(!shortcut.isEnabled());
        QVERIFY(!shortcut.property("enabled").toBool());
        QVERIFY(xdotool({"key", "Print"}));
        flushKeys();
        QCOMPARE(spy.count(), 0);
        OtherClient other;
        QVERIFY(!other.grabKey(XTestUtil::keycode(XK_Print), 0));

        shortcut.setEnabled();
        QVERIFY(xdotool({"key", "Print"}));
        QVERIFY(spy.wait(5000));
    }

    void emptyOrUnmappedSequenceGrabsNothing_data()
    {
        QTest::addColumn<QKeySequence>("sequence");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("keySet");
        QTest::newRow("empty") << QKeySequence() << "" << false;
        QTest::newRow("key without a native code") << QKeySequence(Qt::Key_F30) << "F30" << true;
        QTest::newRow("modifier without a key")
            << QKeySequence(int(Qt::ControlModifier)) << "Ctrl+" << false;
    }

    void emptyOrUnmappedSequenceGrabsNothing()
    {
        QFETCH(QKeySequence, sequence);
        QFETCH(QString, shown);
        QFETCH(bool, keySet);
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QStringLiteral("QxtGlobalShortcut failed to register: \"%1\"").arg(shown)));
        auto shortcut = std::make_unique<QxtGlobalShortcut>();
        QVERIFY(!shortcut->setShortcut(sequence));
        // Holding no key grab at all, we leave every key to others.
        OtherClient other;
        QVERIFY(other.grabKey(XCB_GRAB_ANY, XCB_MOD_MASK_ANY));
        // A key that is set but was never registered reports so on release.
        if (keySet)
            QTest::ignoreMessage(
                QtWarningMsg,
                qPrintable(
                    QStringLiteral("QxtGlobalShortcut failed to unregister: \"%1\"").arg(shown)));
        shortcut.reset();
    }

    void aKeyThisProcessHoldsIsRefused()
    {
        // Both capture hotkeys set to the same key: the first keeps it, the
        // second fails with the register warning and never fires.
        auto first = std::make_unique<QxtGlobalShortcut>(QKeySequence(Qt::Key_Print));
        QTest::ignoreMessage(QtWarningMsg, "QxtGlobalShortcut failed to register: \"Print\"");
        auto second = std::make_unique<QxtGlobalShortcut>(QKeySequence(Qt::Key_Print));
        QSignalSpy firstSpy(first.get(), &QxtGlobalShortcut::activated);
        QSignalSpy secondSpy(second.get(), &QxtGlobalShortcut::activated);
        QVERIFY(xdotool({"key", "Print"}));
        QVERIFY(firstSpy.wait(5000));
        QCOMPARE(secondSpy.count(), 0);

        // The refused one owns nothing: going away must not release the key.
        QTest::ignoreMessage(QtWarningMsg, "QxtGlobalShortcut failed to unregister: \"Print\"");
        second.reset();
        QVERIFY(xdotool({"key", "Print"}));
        QVERIFY(firstSpy.wait(5000));

        // Once released, the key can be taken again.
        first.reset();
        QxtGlobalShortcut again;
        QVERIFY(again.setShortcut(QKeySequence(Qt::Key_Print)));
    }

    void deliveryOutlivesTheFirstShortcut()
    {
        // The first shortcut object created carries the event filter; the
        // others keep receiving after it is gone.
        auto first = std::make_unique<QxtGlobalShortcut>(QKeySequence(Qt::Key_F9));
        QxtGlobalShortcut second{QKeySequence(Qt::Key_F10)};
        QSignalSpy spy(&second, &QxtGlobalShortcut::activated);
        first.reset();
        QVERIFY(xdotool({"key", "F10"}));
        QVERIFY(spy.wait(5000));
    }

    void releasedKeyIsFreeForOthers()
    {
        {
            QxtGlobalShortcut shortcut(QKeySequence(QStringLiteral("Ctrl+Print")));
            OtherClient other;
            QVERIFY(!other.grabKey(XTestUtil::keycode(XK_Print), XCB_MOD_MASK_CONTROL));
            QVERIFY(shortcut.setShortcut(QKeySequence(Qt::Key_Pause)));
            QVERIFY(other.grabKey(XTestUtil::keycode(XK_Print), XCB_MOD_MASK_CONTROL));
        }
        OtherClient other;
        QVERIFY(other.grabKey(XTestUtil::keycode(XK_Pause), 0));
    }
};

QTEST_MAIN(TestGlobalShortcut)
#include "tst_globalshortcut.moc"
