// SPDX-License-Identifier: GPL-3.0-or-later
#include "account/loginform.h"

#include "api/cloudanswer.h"
#include "api/cloudpages.h"
#include "api/endpoints.h"
#include "core/settingsstore.h"
#include "core/dialogs.h"
#include "ui_loginform.h"

#include <QDesktopServices>
#include <QMovie>
#include <QNetworkReply>
#include <QShortcut>

LoginForm::LoginForm(QNetworkAccessManager* network, QWidget* parent)
    : QWidget(parent), ui(new Ui::LoginForm), api(network)
{
    ui->setupUi(this);
    // Not kept once closed: the settings window makes a new one per sign-in.
    setAttribute(Qt::WA_DeleteOnClose);

    // An overlay covering the whole form with a running animation. It is shown while a request is
    // in flight, and resizeEvent keeps it the form's size.
    loading = new QLabel(this);
    loading->setAlignment(Qt::AlignCenter);
    loading->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 220);"));
    // The movie is a child of the label, so it is deleted with it.
    auto* movie = new QMovie(QStringLiteral(":/loading.gif"), QByteArray(), loading);
    loading->setMovie(movie);
    movie->start();
    loading->setGeometry(rect());
    loading->hide();

    suffix = CloudPages::socialSuffix(Endpoints::lang());

    // Return in either field signs in.
    auto* enter = new QShortcut(QKeySequence(QStringLiteral("Return")), ui->edit_password);
    enter->setContext(Qt::WindowShortcut);
    connect(enter, &QShortcut::activated, this, &LoginForm::on_bt_login_clicked);
    retranslate();
}

LoginForm::~LoginForm()
{
    delete ui;
}

bool LoginForm::isLoading() const
{
    // The overlay doubles as the busy flag. It is up from a click until the reply is handled or
    // the code prompt is cancelled.
    return loading->isVisible();
}

void LoginForm::retranslate()
{
    // The address is HTML-escaped for the href attribute; only the link text is translated.
    ui->label_3->setText(
        QStringLiteral("<html><head/><body><p align=\"center\"><a href=\"%1\"><span "
                       "style=\"font-weight:600; text-decoration: underline; "
                       "color:#0000ff;\">%2</span></a></p></body></html>")
            .arg(CloudPages::registerUrl(QStringLiteral("ru")).toString().toHtmlEscaped(),
                 tr("Register")));
}

void LoginForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi runs first so that the link set by retranslate is written last.
        ui->retranslateUi(this);
        retranslate();
    }
    QWidget::changeEvent(event);
}

void LoginForm::resizeEvent(QResizeEvent* event)
{
    loading->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void LoginForm::send(QNetworkReply* reply, void (LoginForm::*handler)(QNetworkReply*))
{
    // Owned by the form: closing it gives up the request.
    reply->setParent(this);
    // The member-function pointer lets both sign-in paths share this wiring. The connection uses
    // this as its context, so it is dropped with the form.
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, handler] { (this->*handler)(reply); });
}

void LoginForm::on_bt_login_clicked()
{
    loading->show();
    loading->raise();
    send(api.signIn(ui->edit_email->text(), ui->edit_password->text()),
         &LoginForm::replyAuthLoginCheckFinished);
}

void LoginForm::on_bt_google_clicked()
{
    socialLogin(QStringLiteral("google"));
}
void LoginForm::on_bt_facebook_clicked()
{
    socialLogin(QStringLiteral("facebook"));
}
void LoginForm::on_bt_vk_clicked()
{
    socialLogin(QStringLiteral("vkontakte"));
}
void LoginForm::on_bt_twitter_clicked()
{
    socialLogin(QStringLiteral("twitter"));
}
void LoginForm::on_bt_yandex_clicked()
{
    socialLogin(QStringLiteral("yandex"));
}

void LoginForm::socialLogin(const QString& network)
{
    // Opens the broker page in the browser, then prompts for the code the site shows.
    QDesktopServices::openUrl(CloudPages::socialLoginUrl(network));
    askForCode();
}

void LoginForm::askForCode()
{
    loading->show();
    loading->raise();
    bool ok = false;
    const QString code =
        Dialogs::text(this, tr("Zorvane login"),
                      tr("To complete the authorization, enter the code from the site ") +
                          CloudPages::siteHost() + QLatin1Char(':'),
                      QString(), &ok);
    // Cancelling or entering nothing hides the overlay and sends no request.
    if (!ok || code.isEmpty()) {
        loading->hide();
        return;
    }
    send(api.checkCode(code), &LoginForm::replyAuthCodeCheckFinished);
}

bool LoginForm::handleReply(QNetworkReply* reply, QString* error)
{
    // Deferred deletion on every path, since the reply is read only within this call.
    reply->deleteLater();
    loading->hide();
    const CloudAnswer answer = CloudAnswer::read(reply);
    // A transport failure is reported here and error is cleared, so neither caller shows a second
    // message.
    if (!answer.reached()) {
        Dialogs::message(this, QMessageBox::Warning, QString(), tr("Error: ") + answer.failure());
        error->clear();
        return false;
    }
    if (!answer.isSignIn()) {
        *error = answer.error();
        if (error->isEmpty())
            *error = tr("Authentication server did not respond.\nTry again late.");
        return false;
    }
    // One write: nobody hears of a new token with the old user id.
    SettingsStore::instance().setValues({{Keys::isAuth, QStringLiteral("1")},
                                         {Keys::token, answer.token()},
                                         {Keys::userId, answer.userId()}});
    // Emitted before close(). With WA_DeleteOnClose the form is deleted later, so returning after
    // close is still valid.
    emit authSuccessful();
    close();
    return true;
}

void LoginForm::replyAuthLoginCheckFinished(QNetworkReply* reply)
{
    QString error;
    if (!handleReply(reply, &error) && !error.isEmpty())
        Dialogs::message(this, QMessageBox::Warning, QString(), error);
}

void LoginForm::replyAuthCodeCheckFinished(QNetworkReply* reply)
{
    QString error;
    // Any failed code check shows the same fixed message instead of the server's text; the text
    // only decides whether a message appears.
    if (!handleReply(reply, &error) && !error.isEmpty())
        Dialogs::message(this, QMessageBox::Warning, QString(),
                         tr("Invalid auth code! Try again."));
}
