// SPDX-License-Identifier: GPL-3.0-or-later
// The Account tab: the signed-in user as the cloud describes them, sign-in,
// register and sign-out.
#include "account/loginform.h"
#include "api/cloudanswer.h"
#include "api/cloudpages.h"
#include "core/appsettings.h"
#include "core/dialogs.h"
#include "settings/settings.h"
#include "ui_settings.h"

#include <QDesktopServices>
#include <QNetworkReply>

namespace {
// The picture shown while no user is known, while the account data loads and after sign-out; the
// user's photo replaces it only once it downloads and decodes.
const QString defaultUserIcon = QStringLiteral(":/svg/svg/black302.svg");
}

// With this window as parent, destroying the window destroys any unfinished reply with it, and the
// lambdas connected with this as context then never run.
QNetworkReply* Settings::owned(QNetworkReply* reply)
{
    reply->setParent(this);
    return reply;
}

// user_icon is left as it is, so callers that drop the photo set the default picture first. Once
// explainSignIn has set signInReason, it replaces the invitation on every later signed-out view.
void Settings::showSignedOut()
{
    ui->user_name->setText(tr("You are not logined"));
    ui->user_info->setText(signInReason.isEmpty()
                               ? tr("To take full advantage of the program, please log in.")
                               : signInReason);
    ui->bt_login->show();
    ui->bt_register->show();
    ui->bt_logout->hide();
    signedIn = false;
    showClipboardNote();
    fitAccountTexts();
}

void Settings::showSignedIn()
{
    ui->bt_login->hide();
    ui->bt_register->hide();
    ui->bt_logout->show();
    signedIn = true;
    showClipboardNote();
    fitAccountTexts();
}

// Acts only on a change: the window still shows someone signed in while the stored settings no
// longer do. A second call, or a window that never showed a user, does nothing.
void Settings::followSignOut()
{
    if (!signedIn || AppSettings::isSignedIn())
        return;
    ui->user_icon->setPixmap(QPixmap(defaultUserIcon));
    showSignedOut();
}

// The reason is kept even while someone is signed in, so it appears the next time showSignedOut
// runs.
void Settings::explainSignIn(const QString& why)
{
    signInReason = why;
    if (!AppSettings::isSignedIn())
        showSignedOut();
}

// Both showSigned* methods call this after setting signedIn, so it follows that flag, not the
// stored settings.
void Settings::showClipboardNote()
{
    // The note says why the box is off; a signed-in user has no use for it.
    ui->watch_clipboard->setEnabled(signedIn);
    ui->watch_clipboard->setText(signedIn ? QString() : tr("Works only to registered users"));
}

void Settings::fitAccountTexts()
{
    // The account's texts came after the window took its size: it grows
    // to show them whole.
    fitWindow();
}

// Without a stored token nothing is requested and the tab keeps what it shows, but the window is
// still brought forward. With a token, the placeholders stand until reloadUserInfoFinished
// replaces them.
void Settings::reloadUserInfo()
{
    raise();
    activateWindow();
    if (AppSettings::text(Keys::token).isEmpty())
        return;
    QNetworkReply* reply = owned(api.userInfo());
    connect(reply, &QNetworkReply::finished, this,
            [this, reply] { reloadUserInfoFinished(reply); });
    ui->user_icon->setPixmap(QPixmap(defaultUserIcon));
    ui->user_name->setText(tr("Loading..."));
    ui->user_info->setText(tr("Loading..."));
}

// An unreachable server gives a warning and the signed-out view; an answer that arrived but is not
// ok gives only the signed-out view. On success the photo download starts, and its reply lands in
// loadedUserPhoto.
void Settings::reloadUserInfoFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const CloudAnswer answer = CloudAnswer::read(reply);
    if (!answer.reached()) {
        showSignedOut();
        Dialogs::message(this, QMessageBox::Warning, QString(),
                         tr("Load user info failed!\nError: ") + answer.failure());
        return;
    }
    if (!answer.ok()) {
        showSignedOut();
        return;
    }
    const QString photo = answer.field(QStringLiteral("photo"));
    if (!photo.isEmpty()) {
        QNetworkReply* picture = owned(api.fetch(QUrl(photo)));
        connect(picture, &QNetworkReply::finished, this,
                [this, picture] { loadedUserPhoto(picture); });
    }
    ui->user_name->setText(answer.field(QStringLiteral("username")));
    ui->user_info->setText(answer.field(QStringLiteral("userinfo")));
    showSignedIn();
}

// A failed download, or data that is not an image, leaves the current picture in place.
void Settings::loadedUserPhoto(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return;
    QPixmap photo;
    if (photo.loadFromData(reply->readAll()))
        ui->user_icon->setPixmap(photo);
}

// The view changes first, and the stored login is cleared last, after the sign-out request is
// issued.
void Settings::on_bt_logout_clicked()
{
    ui->user_icon->setPixmap(QPixmap(defaultUserIcon));
    showSignedOut();
    if (!AppSettings::text(Keys::token).isEmpty()) {
        // Nobody waits for the answer, but the request outlives the window.
        QNetworkReply* reply = api.signOut();
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
    AppSettings::clearLogin();
}

// login is a QPointer, so it reads null once the form is destroyed and a new one is made. While
// the form exists, a click only brings it forward. A successful sign-in reloads the account data.
void Settings::on_bt_login_clicked()
{
    if (login) {
        login->raise();
        login->activateWindow();
        return;
    }
    login = new LoginForm(api.manager());
    connect(login, &LoginForm::authSuccessful, this, &Settings::reloadUserInfo);
    login->show();
}

// The registration page is chosen from the language list's current item data.
void Settings::on_bt_register_clicked()
{
    const QString code = ui->lang_list->currentData().toString();
    QDesktopServices::openUrl(CloudPages::registerUrl(code));
}
