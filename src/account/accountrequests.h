// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

// The account requests to the cloud (sign-in, user info, sign-out) and the
// web pages around them (register, social sign-in).
namespace AccountRequests {

// Lower-case hex MD5 of e-mail + salt + password, all exactly as typed.
QString passwordDigest(const QString& email, const QString& password);

QUrl loginUrl(const QString& email, const QString& password);
QUrl checkCodeUrl(const QString& code);
QUrl userInfoUrl();
QUrl logoutUrl();

// The part of the broker address after the network name: language, fields
// and the address the broker returns to on the web site.
QString socialSuffix(const QString& lang);
// The broker's sign-in page for network ("google", "vkontakte", ...).
QUrl socialLoginUrl(const QString& network);
// The web site's host, named in the code prompt.
QString siteHost();

// The registration page: without a language prefix for "ru", else with
// the code as typed (an empty code leaves a doubled slash).
QUrl registerUrl(const QString& langCode);
// The FAQ entry about clipboard watching.
QUrl watchClipboardFaqUrl();

// A sign-in reply that carries a token: "success" "true" and a non-empty
// "token".
bool isSignedInReply(const QJsonObject& reply);
// Stores the sign-in of a successful reply.
void storeSignIn(const QJsonObject& reply);

} // namespace AccountRequests
