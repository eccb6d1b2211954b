// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window inside the running program: the tray opens it, the
// global hotkeys rest while it is open and come back from the settings when
// it closes, captures only bring it to the front, a key another program
// holds is said in a tray notification, and a language chosen in it
// re-translates every window.
#include "app/appcomposition.h"
#include "app/languageswitcher.h"
#include "app/trayicon.h"
#include "app/windowcoordinator.h"
#include "capture/capturecontroller.h"
#include "capture/hotkeyservice.h"
#include "capture/qxtglobalshortcut.h"
#include "capture/selectregion.h"
#include "core/appsettings.h"
#include "settings/settings.h"
#include "testenv.h"
#include "trayballoon.h"
#include "xtestutil.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#define XK_MISCELLANY
#include <X11/keysymdef.h>

using XTestUtil::xdotool;

class TestSettingsApp : public QObject {
    Q_OBJECT
private:
    static QAction* entry(AppComposition& app, const QString& text)
    {
        return TestEnv::menuEntry(app.tray()->systemTrayMenu(), text);
    }
    static Settings* openSettings(AppComposition& app)
    {
        QAction* settings = entry(app, QStringLiteral("&Settings"));
        if (!settings || !settings->isEnabled())
            return nullptr;
        settings->trigger();
        Settings* window = app.windows()->settings();
        if (!window || !QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }
    static bool closeSettings(AppComposition& app)
    {
        QPointer<Settings> window = app.windows()->settings();
        window->close();
        return TestEnv::waitFor([&] { return window.isNull(); }) && !app.windows()->settings();
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("203"));
        QApplication::setQuitOnLastWindowClosed(false);
        TestEnv::pointEndpointsAt(QStringLiteral("http://127.0.0.1:1/"));
    }

    void init()
    {
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("F7"));
        AppSettings::setValue(Keys::fullScreenCapture, QStringLiteral("Shift+F7"));
        AppSettings::setValue(Keys::languageFile, QStringLiteral("English.en.qm"));
        AppSettings::setValue(Keys::language, QStringLiteral("en"));
    }

    // One window; the hotkeys rest while it is open; a capture only brings
    // it to the front.
    void trayOpensOneWindow()
    {
        AppComposition app;
        QVERIFY(app.hotkeys()->isActive());
        QSignalSpy events(app.windows(), &WindowCoordinator::analyticsEvent);
        QSignalSpy started(app.capture(), &CaptureController::captureStarted);
        Settings* window = openSettings(app);
        QVERIFY(window);
        QVERIFY(!app.hotkeys()->isActive());
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.first().first().toString(), QStringLiteral("ec=OpenWindow&ea=Settings"));

        entry(app, "&Settings")->trigger();
        QCOMPARE(app.windows()->settings(), window);
        QCOMPARE(events.count(), 1);

        app.capture()->clickCaptureRegion();
        app.capture()->clickCapture();
        QVERIFY(!app.capture()->isSelecting());
        QCOMPARE(started.count(), 0);
        QVERIFY(QTest::qWaitForWindowActive(window));

        QVERIFY(closeSettings(app));
        QVERIFY(app.hotkeys()->isActive());
        QVERIFY(app.hotkeys()->regionHeld());
    }

    // Signed-out users are sent to the account tab; nothing opens while a
    // region is being selected.
    // A capture asked for while Settings is open brings Settings forward,
    // whichever mode it is and whatever window has come on top of it since.
    void capturesBringTheOpenSettingsForward()
    {
        AppComposition app;
        QSignalSpy started(app.capture(), &CaptureController::captureStarted);
        Settings* window = openSettings(app);
        QVERIFY(window);
        const std::function<void()> asks[] = {
            [&] { app.capture()->clickCapture(); },
            [&] { app.capture()->clickCaptureRegion(); },
            [&] { app.capture()->clickCaptureLastRegion(); },
            [&] { app.capture()->captureAfter(3, CaptureRequest::Mode::FullScreen); }};
        // Another program's window, as the user would have clicked into.
        QProcess other;
        other.start(QStringLiteral("xlogo"), {"-geometry", "300x200+50+50", "-name", "infront"});
        QVERIFY(other.waitForStarted());
        const auto stop = qScopeGuard([&] {
            other.kill();
            other.waitForFinished();
        });
        QString otherWindow;
        QVERIFY(TestEnv::waitFor([&] {
            QProcess search;
            search.start(QStringLiteral("xdotool"),
                         {"search", "--onlyvisible", "--classname", "infront"});
            search.waitForFinished();
            otherWindow = QString::fromUtf8(search.readAllStandardOutput()).section('\n', 0, 0);
            return !otherWindow.isEmpty();
        }));
        for (const auto& ask : asks) {
            QVERIFY(XTestUtil::xdotool({"windowactivate", "--sync", otherWindow}));
            QTRY_VERIFY(!window->isActiveWindow());
            ask();
            QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), 5000);
            QVERIFY(!app.capture()->isSelecting());
            QVERIFY(!app.capture()->isDelaying());
        }
        QCOMPARE(started.count(), 0);
        QVERIFY(closeSettings(app));
    }

    void openingOnTheAccountTab()
    {
        AppComposition app;
        app.capture()->clickCaptureRegion();
        QVERIFY(app.capture()->isSelecting());
        app.windows()->openSettingsOnTab(Settings::AccountTab);
        QVERIFY(!app.windows()->settings());
        QVERIFY(app.hotkeys()->isActive());
        app.capture()->overlay()->close();
        QVERIFY(TestEnv::waitFor([&] { return !app.capture()->isSelecting(); }));

        app.windows()->openSettingsOnTab(Settings::AccountTab);
        Settings* window = app.windows()->settings();
        QVERIFY(window);
        QCOMPARE(window->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->currentIndex(),
                 int(Settings::AccountTab));
    }

    // "&All my files / My account": signed out it is the account tab; signed
    // in the files window comes and the settings window goes, and back.
    void allFilesEntryAndSettingsTakeTurns()
    {
        DialogScript script; // the account tab's reply may bring a message
        AppSettings::setValue(Keys::token, QStringLiteral("0"));
        AppComposition app;
        QAction* allFiles = nullptr;
        for (QAction* action : app.tray()->systemTrayMenu()->actions())
            if (action->text() == QLatin1String("&All my files / My account"))
                allFiles = action;
        QVERIFY(allFiles);
        allFiles->trigger();
        Settings* window = app.windows()->settings();
        QVERIFY(window);
        QCOMPARE(window->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->currentIndex(),
                 int(Settings::AccountTab));

        AppSettings::setValue(Keys::token, QStringLiteral("some-token"));
        AppSettings::setValue(Keys::userId, QStringLiteral("7"));
        allFiles->trigger();
        QVERIFY(!app.windows()->settings());
        QVERIFY(app.windows()->lastFilesWindow());
        QVERIFY(app.hotkeys()->isActive());

        app.windows()->openSettings();
        QVERIFY(app.windows()->settings());
        QVERIFY(TestEnv::waitFor([&] { return !app.windows()->lastFilesWindow(); }));
        // Back to a fresh installation's values for the tests that follow.
        AppSettings::setValue(Keys::token, QString());
        AppSettings::setValue(Keys::userId, QStringLiteral("0"));
    }

    // Signed out, the entries that need an account open the account tab
    // and say why, in place of its general invitation.
    void signedOutEntriesSayWhyTheAccountIsNeeded_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("why");
        QTest::newRow("video") << "&Capture Video" << "Recording video needs a Zorvane account";
        QTest::newRow("files") << "&All my files / My account"
                               << "Your uploads are kept with your Zorvane account";
    }
    void signedOutEntriesSayWhyTheAccountIsNeeded()
    {
        QFETCH(QString, entry);
        QFETCH(QString, why);
        DialogScript script; // the account tab's reply may bring a message
        AppSettings::setValue(Keys::token, QStringLiteral("0"));
        AppComposition app;
        QAction* action = nullptr;
        for (QAction* a : app.tray()->systemTrayMenu()->actions())
            if (a->text() == entry)
                action = a;
        QVERIFY(action);
        action->trigger();
        Settings* window = app.windows()->settings();
        QVERIFY(window);
        QCOMPARE(window->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->currentIndex(),
                 int(Settings::AccountTab));
        const auto* info = window->findChild<QLabel*>(QStringLiteral("user_info"));
        QVERIFY(info);
        QVERIFY2(info->text().startsWith(why), qPrintable(info->text()));
        QVERIFY(window->findChild<QPushButton*>(QStringLiteral("bt_login"))->isVisibleTo(window));
        AppSettings::setValue(Keys::token, QString());
    }

    // A key typed in the window works once it closes; the old one does not.
    void closingAppliesTheNewKey()
    {
        AppComposition app;
        Settings* window = openSettings(app);
        QVERIFY(window);
        window->setCurrentTab(Settings::HotKeysTab);
        auto* region = window->findChild<QPushButton*>(QStringLiteral("bt_regionHot"));
        QTest::mouseClick(region, Qt::LeftButton);
        QVERIFY(xdotool({"key", "F6"}));
        QVERIFY(TestEnv::waitFor([&] { return !region->isChecked(); }));
        QCOMPARE(AppSettings::text(Keys::regionCapture), QStringLiteral("F6"));
        // Not taken while the window is open: the next key typed goes to it.
        QVERIFY(!app.hotkeys()->isActive());
        QVERIFY(closeSettings(app));

        QSignalSpy requested(app.hotkeys(), &HotkeyService::regionCaptureRequested);
        // Keys arrive in order: once F6 has started a capture, F7 went by.
        QVERIFY(xdotool({"key", "F7"}));
        QVERIFY(xdotool({"key", "F6"}));
        QVERIFY(requested.wait(5000));
        QCOMPARE(requested.count(), 1);
        QVERIFY(app.capture()->isSelecting());
    }

    // A key changed with the window closed works at once; writes that leave
    // the keys as they are take nothing again.
    void keyChangedWithTheWindowClosedWorksAtOnce()
    {
        AppComposition app;
        QSignalSpy region(app.hotkeys(), &HotkeyService::regionCaptureRequested);
        QSignalSpy fullScreen(app.hotkeys(), &HotkeyService::fullScreenCaptureRequested);
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("F6"));
        QVERIFY(xdotool({"key", "F6"}));
        QVERIFY(region.wait(5000));
        QVERIFY(app.capture()->isSelecting());
        // The old key is free: keys arrive in order, so once the full-screen
        // key has come, F7 went by.
        QVERIFY(xdotool({"key", "F7"}));
        QVERIFY(xdotool({"key", "shift+F7"}));
        QVERIFY(fullScreen.wait(5000));
        QCOMPARE(region.count(), 1);

        QPointer<QxtGlobalShortcut> taken = app.hotkeys()->region();
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("F6"));
        AppSettings::setValue(Keys::showLoupe, true);
        QVERIFY(taken);
        AppSettings::setValue(Keys::fullScreenCapture, QStringLiteral("Shift+F6"));
        QVERIFY(!taken);
    }

    // A key another program holds stays stored and is marked on the button
    // the next time the window opens.
    void refusedKeyIsMarked()
    {
        XTestUtil::OtherClient other;
        QVERIFY(other.grabKey(XTestUtil::keycode(XK_F9), 0));
        AppComposition app;
        QVERIFY(openSettings(app));
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("F9"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("QxtGlobalShortcut failed to register: \"F9\""));
        QVERIFY(closeSettings(app));
        QVERIFY(!app.hotkeys()->regionHeld());
        QVERIFY(app.hotkeys()->fullScreenHeld());

        Settings* window = openSettings(app);
        QVERIFY(window);
        auto* region = window->findChild<QPushButton*>(QStringLiteral("bt_regionHot"));
        auto* full = window->findChild<QPushButton*>(QStringLiteral("bt_fullHot"));
        QCOMPARE(region->text(), QStringLiteral("F9"));
        QVERIFY(!region->icon().isNull());
        QVERIFY(region->toolTip().startsWith("Not active"));
        QVERIFY(full->icon().isNull());
        QCOMPARE(AppSettings::text(Keys::regionCapture), QStringLiteral("F9"));
    }

    // A key another program holds is said in one tray notification at start
    // and again when the Settings window closes with it still refused.
    void refusedKeyIsNotified()
    {
        XTestUtil::OtherClient other;
        QVERIFY(other.grabKey(XTestUtil::keycode(XK_F10), 0));
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("F10"));
        const QString notice =
            QStringLiteral("The hotkey F10 does not work: another program uses it. "
                           "Choose another one in Settings, on the Hot Keys tab.");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("QxtGlobalShortcut failed to register: \"F10\""));
        AppComposition app;
        QSignalSpy notices(app.hotkeys(), &HotkeyService::keysRefused);
        QVERIFY(TestEnv::waitFor([&] { return TrayBalloon::shows(notice); }, 10000));
        QCOMPARE(notices.count(), 0); // the one at start came before the spy
        TrayBalloon::shown()->close();

        // Settings closed with the keys as they were: told already, not again.
        QVERIFY(openSettings(app));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("QxtGlobalShortcut failed to register: \"F10\""));
        QVERIFY(closeSettings(app));
        QCOMPARE(notices.count(), 0);
        // The button keeps its mark.
        Settings* window = openSettings(app);
        QVERIFY(window);
        QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("bt_regionHot"))->icon().isNull());
        // Another key, refused as well, is said.
        QVERIFY(other.grabKey(XTestUtil::keycode(XK_F9), 0));
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("F9"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("QxtGlobalShortcut failed to register: \"F9\""));
        QVERIFY(closeSettings(app));
        const QString otherNotice = QString(notice).replace("F10", "F9");
        QVERIFY(TestEnv::waitFor([&] { return TrayBalloon::shows(otherNotice); }));
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), otherNotice);
        TrayBalloon::shown()->close();
        QVERIFY(openSettings(app));
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("F10"));

        // Both keys refused: one notification names both.
        QVERIFY(other.grabKey(XTestUtil::keycode(XK_F10), XCB_MOD_MASK_SHIFT));
        AppSettings::setValue(Keys::fullScreenCapture, QStringLiteral("Shift+F10"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed to register: \"F10\""));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("failed to register: \"Shift\\+F10\""));
        QVERIFY(closeSettings(app));
        QVERIFY(TestEnv::waitFor([&] {
            return TrayBalloon::shows(QStringLiteral(
                "The hotkeys F10 and Shift+F10 do not work: other programs use them. "
                "Choose others in Settings, on the Hot Keys tab."));
        }));
        QCOMPARE(notices.count(), 2);

        // Free keys chosen in the window: nothing more is said.
        QVERIFY(openSettings(app));
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("F7"));
        AppSettings::setValue(Keys::fullScreenCapture, QStringLiteral("Shift+F7"));
        QVERIFY(closeSettings(app));
        QCOMPARE(notices.count(), 2);
    }

    // A new installation's first start names the keys that work when
    // another program holds Print or Ctrl+Print, in its one notice.
    void firstStartNamesTheKeysThatWork_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("notice");
        QTest::newRow("Print") << QStringList{"Print"}
                               << "Zorvane is in the tray. Click the tray icon to capture a "
                                  "region, or press Ctrl+Print for the whole screen. The hotkey "
                                  "Print does not work: another program uses it. Choose another "
                                  "one in Settings, on the Hot Keys tab.";
        QTest::newRow("Ctrl+Print")
            << QStringList{"Ctrl+Print"}
            << "Zorvane is in the tray. Press Print or click the tray icon to capture a region. "
               "The hotkey Ctrl+Print does not work: another program uses it. Choose another one "
               "in Settings, on the Hot Keys tab.";
        QTest::newRow("both") << QStringList{"Print", "Ctrl+Print"}
                              << "Zorvane is in the tray. Click the tray icon to capture a "
                                 "region. The hotkeys Print and Ctrl+Print do not work: other "
                                 "programs use them. Choose others in Settings, on the Hot Keys "
                                 "tab.";
    }

    void firstStartNamesTheKeysThatWork()
    {
        QFETCH(QStringList, held);
        QFETCH(QString, notice);
        XTestUtil::OtherClient other;
        for (const QString& key : held) {
            const quint16 modifiers = key.startsWith("Ctrl") ? XCB_MOD_MASK_CONTROL : 0;
            QVERIFY(other.grabKey(XTestUtil::keycode(XK_Print), modifiers));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed to register: \"" +
                                                                  QRegularExpression::escape(key)));
        }
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("Print"));
        AppSettings::setValue(Keys::fullScreenCapture, QStringLiteral("Ctrl+Print"));
        AppSettings::open()->remove(QLatin1String(Keys::askBeforeUpload.name));
        AppSettings::setValue(Keys::uuid, QString());
        AppComposition app;
        QVERIFY2(TestEnv::waitFor([&] { return TrayBalloon::shows(notice); }, 10000),
                 qPrintable(TrayBalloon::texts().join(" | ")));
        TrayBalloon::shown()->close();
    }

    void russianRetranslatesEveryWindow()
    {
        AppComposition app;
        Screenshot* editor = app.editor();
        Settings* window = openSettings(app);
        QVERIFY(window);
        QSignalSpy events(app.language(), &LanguageSwitcher::analyticsEvent);
        auto* list = window->findChild<QComboBox*>(QStringLiteral("lang_list"));
        const int russian = list->findText(QString::fromUtf8("Русский"));
        QVERIFY(russian >= 0);
        list->setCurrentIndex(russian);
        emit list->activated(russian);

        QCOMPARE(AppSettings::text(Keys::languageFile), QStringLiteral("Russian.ru.qm"));
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.first().first().toString(),
                 QStringLiteral("ec=Languages&ea=changeLang&el=ru"));
        // The windows hear of the new language through posted events.
        QVERIFY(TestEnv::waitFor([&] { return entry(app, QString::fromUtf8("&Настройки")); }));
        QVERIFY(TestEnv::waitFor(
            [&] { return window->windowTitle() == QString::fromUtf8("Настройки Zorvane"); }));
        QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("bt_logout"))->text(),
                 QString::fromUtf8("Выйти"));
        QCOMPARE(list->currentText(), QString::fromUtf8("Русский"));
        QVERIFY(editor->findChild<QPushButton*>(QStringLiteral("bt_crop"))
                    ->toolTip()
                    .contains(QString::fromUtf8("Обрезка")));
        // Every button with a key names it in its tooltip, also translated
        // (the upload button's form text names its own).
        for (QAbstractButton* button : editor->findChildren<QAbstractButton*>()) {
            if (button->shortcut().isEmpty() || button->objectName() == "bt_upload")
                continue;
            QVERIFY2(
                button->toolTip().contains(button->shortcut().toString(QKeySequence::NativeText)),
                qPrintable(button->objectName() + ": " + button->toolTip()));
        }
        QCOMPARE(editor->findChild<QPushButton*>(QStringLiteral("bt_external_editor"))->toolTip(),
                 QString::fromUtf8("Открыть во внешнем редакторе (Ctrl+E)"));
    }

    // Qt's own dialogs speak the chosen language too, and English again
    // after it.
    void qtDialogsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("texts"); // Yes, No, Cancel, "Look in:"
        QTest::newRow("ru") << "Russian.ru.qm"
                            << "ru"
                            << QStringList{QString::fromUtf8("&Да"), QString::fromUtf8("&Нет"),
                                           QString::fromUtf8("Отмена"),
                                           QString::fromUtf8("Перейти к:")};
        QTest::newRow("de") << "Deutsch.de.qm"
                            << "de" << QStringList{"&Ja", "&Nein", "Abbrechen", "Suchen in:"};
        QTest::newRow("en") << "English.en.qm"
                            << "en" << QStringList{"&Yes", "&No", "Cancel", "Look in:"};
    }
    void qtDialogsFollowTheLanguage()
    {
        QFETCH(QString, file);
        QFETCH(QString, code);
        QFETCH(QStringList, texts);
        LanguageSwitcher language;
        AppSettings::setValue(Keys::languageFile, file);
        AppSettings::setValue(Keys::language, code);
        QVERIFY(language.install());

        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No);
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        QColorDialog colours;
        colours.setOption(QColorDialog::DontUseNativeDialog);
        const auto cancelOf = [](QWidget* dialog) {
            return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
        };
        QCOMPARE((QStringList{box.button(QMessageBox::Yes)->text(),
                              box.button(QMessageBox::No)->text(), cancelOf(&files),
                              files.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text()}),
                 texts);
        QCOMPARE(cancelOf(&colours), texts.at(2));
    }
};

QTEST_MAIN(TestSettingsApp)
#include "tst_settingsapp.moc"
