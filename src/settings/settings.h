// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "account/loginform.h"
#include "api/cloudapi.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

namespace Ui {
class Settings;
}

struct SettingKey;
class QLineEdit;
class SharingPage;
class TextLanguagesBox;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;

// The preferences window: General (language, external editor, loupe,
// clipboard watching, the capture options, version), Hot Keys (the capture
// shortcuts, typed in) and Account (the signed-in user, sign-in, register, sign-out). Every
// change is stored at once. Closing only hides the window and reports
// closeSettings(); the opener disposes of it.
class Settings : public QWidget {
    Q_OBJECT
public:
    enum Tab {
        GeneralTab = 0,
        HotKeysTab = 1,
        AccountTab = 2,
        SharingTab = 3,
        SavingTab = 4,
        VideoTab = 5
    };
    // The language list's items show the language's own name and keep the
    // translation file's name (what the settings store) in this role.
    static constexpr int FileNameRole = Qt::UserRole + 1;
    enum HotkeyFieldIndex {
        RegionHotkey,
        FullScreenHotkey,
        WindowHotkey,
        ActiveWindowHotkey,
        LastRegionHotkey,
        TextHotkey,
        ScrollHotkey
    };

    // Account requests go through network (not owned).
    explicit Settings(QNetworkAccessManager* network, QWidget* parent = nullptr);
    ~Settings() override;

    void setCurrentTab(int index);
    // Signed out: the account tab says why the user was sent to it, in
    // place of its general invitation.
    void explainSignIn(const QString& why);
    // Marks a hotkey button whose stored key the desktop refused (another
    // program holds it): the key stays stored, the button says it is not
    // working.
    void setHotkeyActive(bool regionActive, bool fullScreenActive);
    void setHotkeyActive(int field, bool active);
    bool isCapturingHotkey() const;
    // The sign-in window while one is open.
    LoginForm* loginForm() const { return login; }

signals:
    void closeSettings();
    void changeLang();

public slots:
    void reloadUserInfo();
    void changeTab(int index);

private slots:
    // Hot keys
    void on_bt_regionHot_clicked();
    void on_bt_fullHot_clicked();
    void on_bt_windowHot_clicked();
    void on_bt_activeHot_clicked();
    void on_bt_lastHot_clicked();
    void on_bt_textHot_clicked();
    void processKey(int key, Qt::KeyboardModifiers mods);
    // Account
    void on_bt_login_clicked();
    void on_bt_logout_clicked();
    void on_bt_register_clicked();
    void reloadUserInfoFinished(QNetworkReply* reply);
    void loadedUserPhoto(QNetworkReply* reply);
    // General
    void on_show_loupe_clicked(bool checked);
    void on_watch_clipboard_clicked(bool checked);
    void on_lang_list_activated(int index);
    void on_bt_choose_editor_clicked();
    void on_remove_external_editor_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    // One size for every tab: the largest page, the whole tab bar.
    void fitWindow();
    void fillLanguages();
    void showCurrentLanguage();
    void followSignOut();
    // Where no program may take keys: GNOME's own shortcuts, or the lines
    // for a wlroots compositor's configuration.
    void offerDesktopShortcuts();
    void showEditor(const QString& path);
    // Hot keys
    struct HotkeyField {
        QPushButton* button;
        const SettingKey* key;
    };
    QVector<HotkeyField> hotkeyFields() const;
    void armCapture(QPushButton* clicked);
    void endCapture();
    void cancelCapture();
    void showHotkeys();
    // Where the desktop, not this program, binds the keys.
    void showHotkeyBinding();
    void showHotkeyState(QPushButton* button, bool active);
    // Account
    void showSignedOut();
    void showSignedIn();
    void fitAccountTexts();
    // The clipboard box's note while nobody is signed in.
    void showClipboardNote();
    // Owned by the window: closing it gives up the request.
    QNetworkReply* owned(QNetworkReply* reply);

    Ui::Settings* ui;
    // Why the user was sent to the account tab, said while signed out.
    QString signInReason;
    CloudApi api;
    QLineEdit* focusSink;
    QPushButton* currentHotButton;
    QPointer<LoginForm> login;
    SharingPage* sharing = nullptr;
    TextLanguagesBox* textLanguages = nullptr;
    // The account data loaded: the clipboard box works.
    bool signedIn = false;
    bool hotkeyActive[7] = {true, true, true, true, true, true, true};
};
