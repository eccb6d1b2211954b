// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "api/cloudapi.h"

#include <QWidget>

namespace Ui {
class LoginForm;
}
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;

// The sign-in window: e-mail and password, or a social network through the
// sign-in broker in the browser followed by the code the web site shows.
// A successful sign-in is stored ("is_auth", "token", "user_id"), announced
// with authSuccessful() and closes the window.
class LoginForm : public QWidget {
    Q_OBJECT
public:
    // Requests go through network (not owned).
    explicit LoginForm(QNetworkAccessManager* network, QWidget* parent = nullptr);
    ~LoginForm() override;

    QString socialSuffix() const { return suffix; }
    bool isLoading() const;

signals:
    void authSuccessful();

private slots:
    void on_bt_login_clicked();
    void on_bt_google_clicked();
    void on_bt_facebook_clicked();
    void on_bt_vk_clicked();
    void on_bt_twitter_clicked();
    void on_bt_yandex_clicked();
    void replyAuthLoginCheckFinished(QNetworkReply* reply);
    void replyAuthCodeCheckFinished(QNetworkReply* reply);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void socialLogin(const QString& network);
    void askForCode();
    void send(QNetworkReply* reply, void (LoginForm::*handler)(QNetworkReply*));
    // Common part of both replies; true when the sign-in was stored.
    bool handleReply(QNetworkReply* reply, QString* error);

    Ui::LoginForm* ui;
    CloudApi api;
    QLabel* loading;
    QString suffix;
};
