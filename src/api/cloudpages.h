// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// The web pages of zorvane-cloud the program opens in the browser or links
// to: registration, social sign-in, the FAQ, release notes and downloads.
namespace CloudPages {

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

// "" for Russian, else "/" and the lower-cased language code.
QString sitePrefix(const QString& language);
// What is new in this version, and the download page after a failed update,
// in the program's language.
QUrl whatsNewUrl();
QUrl downloadUrl();

} // namespace CloudPages
