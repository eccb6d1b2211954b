// SPDX-License-Identifier: GPL-3.0-or-later
// Typing new capture hotkeys on the Hot Keys tab with real keys on a private
// X display: the combination shows while it is held and is stored when it is
// complete; Print is observed on the whole desktop only while a button is
// armed.
#include "core/appsettings.h"
#include "settings/hookkeybord.h"
#include "settings/settings.h"
#include "testenv.h"
#include "xtestutil.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QtTest>

#define XK_MISCELLANY
#include <X11/keysymdef.h>

using XTestUtil::xdotool;

// Counts the Print presses that reach a widget.
class PrintCounter : public QObject {
public:
    // Tests read this after the key is sent, expecting 0 when Print was grabbed on the whole
    // desktop and 1 when it was delivered normally.
    int presses = 0;
    // Only key presses of Qt::Key_Print are counted; returning false passes every event on, so the
    // widget receives exactly what it would without the filter.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Print)
            ++presses;
        return false;
    }
};

// Each test runs against a new Settings window on the Hot Keys tab, with the region key set to
// Print and the full-screen key to Ctrl+Print; cleanup deletes the window and checks that the
// keyboard hook is gone, so no grab leaks into the next test.
class TestHotkeyCapture : public QObject {
    Q_OBJECT
private:
    // Handed to every Settings window and outlives them all, since the window is deleted and
    // recreated around each test.
    QNetworkAccessManager network;
    Settings* window = nullptr;
    // Set in init from the window's children; dangling once cleanup has deleted the window.
    QPushButton* region = nullptr;
    QPushButton* full = nullptr;

    // Reads the saved value, so checks see what was stored rather than what a button shows.
    static QString stored(const SettingKey& key) { return AppSettings::text(key); }
    // Armed means both the button is checked and the keyboard hook is installed; a click that does
    // only one of these makes the caller's QVERIFY fail.
    bool arm(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        return button->isChecked() && HookKeybord::instance()->isInstalled();
    }
    // A separate X client tries to grab Print, plainly and with Control; an X grab fails while
    // another client holds the same key and modifiers, so success means this program holds
    // neither.
    static bool printIsFree()
    {
        XTestUtil::OtherClient other;
        // The && stops after a failed plain Print grab, so Ctrl+Print is tried only when Print was
        // free.
        return other.grabKey(XTestUtil::keycode(XK_Print), 0) &&
               other.grabKey(XTestUtil::keycode(XK_Print), XCB_MOD_MASK_CONTROL);
    }
    QLineEdit* sink() const
    {
        // Arming moves the focus to this line edit, so the typed keys reach it rather than another
        // control.
        return window->findChild<QLineEdit*>(QStringLiteral("hotkey_focus_sink"));
    }

private slots:
    void init()
    {
        // Written before the window is built, so the buttons start from these texts, as checked
        // below.
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("Print"));
        AppSettings::setValue(Keys::fullScreenCapture, QStringLiteral("Ctrl+Print"));
        window = new Settings(&network);
        window->show();
        window->setCurrentTab(Settings::HotKeysTab);
        // The focus checks and the xdotool keys need the window to be the active one first.
        QVERIFY(QTest::qWaitForWindowActive(window));
        region = window->findChild<QPushButton*>(QStringLiteral("bt_regionHot"));
        full = window->findChild<QPushButton*>(QStringLiteral("bt_fullHot"));
        QCOMPARE(region->text(), QStringLiteral("Print"));
        QCOMPARE(full->text(), QStringLiteral("Ctrl+Print"));
    }

    void cleanup()
    {
        delete window;
        // Deleting the window must remove the hook as well as the window.
        QVERIFY(!HookKeybord::instance()->isInstalled());
    }

    void ctrlThenAStoresCtrlA()
    {
        QVERIFY(arm(region));
        QCOMPARE(QApplication::focusWidget(), sink());
        QVERIFY(xdotool({"keydown", "ctrl"}));
        // Keys from xdotool arrive asynchronously, so the text is polled; holding Ctrl alone shows
        // "Ctrl" and leaves the button armed.
        QVERIFY(TestEnv::waitFor([&] { return region->text() == QLatin1String("Ctrl"); }));
        QVERIFY(region->isChecked());
        QVERIFY(xdotool({"key", "a"}));
        QVERIFY(xdotool({"keyup", "ctrl"}));
        // Releasing Ctrl after A completes the combination: the button disarms, Ctrl+A is stored
        // and shown, and Print is let go.
        QVERIFY(TestEnv::waitFor([&] { return !region->isChecked(); }));
        QCOMPARE(stored(Keys::regionCapture), QStringLiteral("Ctrl+A"));
        QCOMPARE(region->text(), QStringLiteral("Ctrl+A"));
        QVERIFY(!HookKeybord::instance()->isInstalled());
        QVERIFY(printIsFree());
    }

    // The window never sees Print: it is taken from the whole desktop.
    void ctrlPrintIsObservedOnTheDesktop()
    {
        PrintCounter counter;
        sink()->installEventFilter(&counter);
        // Before arming, Print and Ctrl+Print are not held, so the change at the next check comes
        // from arming.
        QVERIFY(printIsFree());
        QVERIFY(arm(full));
        QVERIFY(!printIsFree());
        QVERIFY(xdotool({"key", "ctrl+Print"}));
        QVERIFY(TestEnv::waitFor([&] { return !full->isChecked(); }));
        QCOMPARE(stored(Keys::fullScreenCapture), QStringLiteral("Ctrl+Print"));
        QCOMPARE(full->text(), QStringLiteral("Ctrl+Print"));
        // Zero presses: the key was taken from the whole desktop and never delivered to the
        // focused line edit.
        QCOMPARE(counter.presses, 0);
        QVERIFY(printIsFree());
    }

    // xdotool key names go in; the stored portable text comes out, e.g. "shift+1" is kept as
    // Shift+1 rather than the shifted character, and Escape with Ctrl is stored as Ctrl+Esc.
    void keysAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shift+1 stays 1") << "shift+1"
                                         << "Shift+1";
        QTest::newRow("shift+print") << "shift+Print"
                                     << "Shift+Print";
        QTest::newRow("ctrl+shift+print") << "ctrl+shift+Print"
                                          << "Ctrl+Shift+Print";
        QTest::newRow("ctrl+escape") << "ctrl+Escape"
                                     << "Ctrl+Esc";
        QTest::newRow("alt+F5") << "alt+F5"
                                << "Alt+F5";
        QTest::newRow("F9") << "F9"
                            << "F9";
    }

    void keysAreStoredAsTyped()
    {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QVERIFY(arm(region));
        QVERIFY(xdotool({"key", keys}));
        QVERIFY(TestEnv::waitFor([&] { return !region->isChecked(); }));
        QCOMPARE(stored(Keys::regionCapture), expected);
        // Only the armed button's key is written; the full-screen key keeps its init value.
        QCOMPARE(stored(Keys::fullScreenCapture), QStringLiteral("Ctrl+Print"));
    }

    void tabMovesTheFocus()
    {
        QVERIFY(arm(region));
        QVERIFY(xdotool({"key", "Tab"}));
        // Tab leaves the line edit instead of being stored, and the button goes back to its old
        // text.
        QVERIFY(TestEnv::waitFor([&] { return QApplication::focusWidget() != sink(); }));
        QCOMPARE(stored(Keys::regionCapture), QStringLiteral("Print"));
        QCOMPARE(region->text(), QStringLiteral("Print"));
    }

    // Modifiers pressed and released alone store nothing; the button shows
    // what is still held.
    void modifiersAloneStoreNothing()
    {
        QVERIFY(arm(region));
        QVERIFY(xdotool({"keydown", "ctrl", "keydown", "shift"}));
        QVERIFY(TestEnv::waitFor([&] { return region->text() == QLatin1String("Ctrl+Shift"); }));
        QVERIFY(xdotool({"keyup", "shift"}));
        QVERIFY(TestEnv::waitFor([&] { return region->text() == QLatin1String("Ctrl"); }));
        QVERIFY(xdotool({"keyup", "ctrl"}));
        // With nothing held the text is empty, yet the button stays armed, still waiting for a
        // complete key.
        QVERIFY(TestEnv::waitFor([&] { return region->text().isEmpty(); }));
        QVERIFY(region->isChecked());
        QCOMPARE(stored(Keys::regionCapture), QStringLiteral("Print"));
    }

    // Escape cancels, and Print is given back at once: a later Print is not
    // taken as a new key.
    void escapeCancelsAndReleasesPrint()
    {
        QVERIFY(arm(full));
        QVERIFY(xdotool({"key", "Escape"}));
        QVERIFY(TestEnv::waitFor([&] { return !full->isChecked(); }));
        QCOMPARE(full->text(), QStringLiteral("Ctrl+Print"));
        // Escape removes the hook at once, not only at the next key.
        QVERIFY(!HookKeybord::instance()->isInstalled());
        // Print now reaches the window as any key does, and is not taken.
        PrintCounter counter;
        sink()->installEventFilter(&counter);
        QVERIFY(xdotool({"key", "Print"}));
        // Print now reaches the line edit as an ordinary key press, and it neither re-arms the
        // button nor changes the stored key.
        QVERIFY(TestEnv::waitFor([&] { return counter.presses == 1; }));
        QVERIFY(!full->isChecked());
        QCOMPARE(full->text(), QStringLiteral("Ctrl+Print"));
        QCOMPARE(stored(Keys::fullScreenCapture), QStringLiteral("Ctrl+Print"));
        QVERIFY(printIsFree());
    }

    void armingTheOtherButtonSwitches()
    {
        QVERIFY(arm(region));
        QVERIFY(arm(full));
        // Arming the full-screen button disarms the region one, so the next key goes to the
        // full-screen key only.
        QVERIFY(!region->isChecked());
        QVERIFY(xdotool({"key", "Print"}));
        QVERIFY(TestEnv::waitFor([&] { return !full->isChecked(); }));
        QCOMPARE(stored(Keys::fullScreenCapture), QStringLiteral("Print"));
        // Both keys end up as Print: the one typed for full screen is stored even though the
        // region key is the same.
        QCOMPARE(stored(Keys::regionCapture), QStringLiteral("Print"));
        QVERIFY(printIsFree());
    }

    // The window and active-window keys: shown as set, typed in the same way,
    // arming one disarms the others.
    void windowKeysAreChosenLikeTheOthers()
    {
        auto* windowKey = window->findChild<QPushButton*>(QStringLiteral("bt_windowHot"));
        auto* activeKey = window->findChild<QPushButton*>(QStringLiteral("bt_activeHot"));
        // init does not set these keys, so the texts are the values already held in the settings.
        QCOMPARE(windowKey->text(), QStringLiteral("Alt+Print"));
        QCOMPARE(activeKey->text(), QStringLiteral("Alt+Shift+Print"));
        QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("bt_lastHot"))->text(),
                 QStringLiteral("Shift+Print"));
        auto* textKey = window->findChild<QPushButton*>(QStringLiteral("bt_textHot"));
        QCOMPARE(textKey->text(), QStringLiteral("Ctrl+Alt+Print"));
        QVERIFY(arm(textKey));
        QVERIFY(xdotool({"key", "ctrl+shift+F9"}));
        QVERIFY(TestEnv::waitFor([&] { return !textKey->isChecked(); }));
        QCOMPARE(stored(Keys::textCapture), QStringLiteral("Ctrl+Shift+F9"));
        QVERIFY(arm(region));
        // Arming another button disarms the region button, and its key stays Print.
        QVERIFY(arm(activeKey));
        QVERIFY(!region->isChecked());
        QVERIFY(xdotool({"key", "ctrl+F7"}));
        QVERIFY(TestEnv::waitFor([&] { return !activeKey->isChecked(); }));
        QCOMPARE(stored(Keys::activeWindowCapture), QStringLiteral("Ctrl+F7"));
        QCOMPARE(stored(Keys::windowCapture), QStringLiteral("Alt+Print"));
        QCOMPARE(stored(Keys::regionCapture), QStringLiteral("Print"));
        QVERIFY(arm(windowKey));
        QVERIFY(xdotool({"key", "F8"}));
        QVERIFY(TestEnv::waitFor([&] { return !windowKey->isChecked(); }));
        QCOMPARE(stored(Keys::windowCapture), QStringLiteral("F8"));
        // init resets only the region and full-screen keys, so these two are written back for the
        // checks at the top of this test.
        AppSettings::setValue(Keys::windowCapture, QStringLiteral("Alt+Print"));
        AppSettings::setValue(Keys::activeWindowCapture, QStringLiteral("Alt+Shift+Print"));
    }

    // Hiding, closing or clicking the armed button again ends the capture.
    void endingTheWindowReleasesPrint()
    {
        QVERIFY(arm(region));
        // A second click on the armed button disarms it and lets Print go.
        QTest::mouseClick(region, Qt::LeftButton);
        QVERIFY(!region->isChecked());
        QVERIFY(printIsFree());

        QVERIFY(arm(region));
        // Closing the window disarms the button too, and its text returns to the stored key.
        window->close();
        QVERIFY(!window->isVisible());
        QVERIFY(!region->isChecked());
        QVERIFY(printIsFree());
        QCOMPARE(region->text(), QStringLiteral("Print"));
    }

    // A key the desktop refused is marked; typing a new one clears the mark.
    void refusedKeyIsMarked()
    {
        // With these arguments the region button gets an icon and a tooltip starting "Not active",
        // while the full-screen button stays unmarked.
        window->setHotkeyActive(false, true);
        QVERIFY(!region->icon().isNull());
        QVERIFY(region->toolTip().startsWith("Not active"));
        QVERIFY(full->icon().isNull());
        QCOMPARE(region->text(), QStringLiteral("Print"));
        QVERIFY(arm(region));
        QVERIFY(xdotool({"key", "F4"}));
        QVERIFY(TestEnv::waitFor([&] { return !region->isChecked(); }));
        // Storing a newly typed key removes both the icon and the tooltip.
        QVERIFY(region->icon().isNull());
        QVERIFY(region->toolTip().isEmpty());
    }
};

// QTEST_MAIN builds a full QApplication, which the shown windows and the keyboard focus need.
QTEST_MAIN(TestHotkeyCapture)
#include "tst_hotkeycapture.moc"
