// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/cloudpages.h"

#include "core/appsettings.h"
#include "api/endpoints.h"

#include <QCoreApplication>

namespace CloudPages {

namespace {
QString siteBase()
{
    QString base = AppSettings::text(Keys::siteUrl);
    // Both "site" and "site/" give "site/", so every caller can append a path directly.
    return base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
}
} // namespace

QString socialSuffix(const QString& lang)
{
    // The return address: the web site without its final slash, encoded as
    // one query value, then the sign-in return path.
    QString site = siteBase();
    // This drops the slash siteBase() guarantees, so the site is encoded without it.
    site.chop(1);
    // The whole site address is one encoded query value, so its ':' and '/' become %3A and %2F.
    // The return path after it is written already encoded. "ru" puts "%2Fru" before "%2Fusers…",
    // and any other language puts nothing there.
    QString redirect =
        QStringLiteral("&redirect_uri=") + QString::fromLatin1(QUrl::toPercentEncoding(site));
    if (lang == QLatin1String("ru"))
        redirect += QStringLiteral("%2Fru");
    redirect += QStringLiteral("%2Fusers%2Fulogin%2F1%2F&altway=1");
    return QStringLiteral("&window=0&lang=") + QString::fromLatin1(QUrl::toPercentEncoding(lang)) +
           QStringLiteral("&fields=email&optional=first_name,last_name,nickname,bdate,sex,photo,"
                          "photo_big,city,country") +
           redirect;
}

QUrl socialLoginUrl(const QString& network)
{
    // The network name goes in unencoded right after "name=". The broker address has to end with a
    // slash for "auth.php" to follow it.
    const QString text = AppSettings::text(Keys::brokerUrl) + QStringLiteral("auth.php?name=") +
                         network + socialSuffix(Endpoints::lang());
    return QUrl::fromEncoded(text.toUtf8(), QUrl::TolerantMode);
}

QString siteHost()
{
    return QUrl(siteBase()).host();
}

QUrl registerUrl(const QString& langCode)
{
    // "ru" gives site/users/register/, and "en" gives site/en/users/register/.
    if (langCode == QLatin1String("ru"))
        return QUrl(siteBase() + QStringLiteral("users/register/"));
    return QUrl(siteBase() + langCode + QStringLiteral("/users/register/"));
}

QUrl watchClipboardFaqUrl()
{
    return QUrl(siteBase() + QStringLiteral("en/faq/#watch_clipboard"));
}

QString sitePrefix(const QString& language)
{
    // Only lower-cased "ru" drops the prefix: "RU" gives "", and "De" gives "/de".
    const QString code = language.toLower();
    return code == QLatin1String("ru") ? QString() : QLatin1Char('/') + code;
}

QUrl whatsNewUrl()
{
    QString site = siteBase();
    site.chop(1);
    // For example, language "en" gives site/en/update/ followed by the application version.
    // Russian gives site/update/….
    return QUrl(site + sitePrefix(AppSettings::text(Keys::language)) + QStringLiteral("/update/") +
                QCoreApplication::applicationVersion());
}

QUrl downloadUrl()
{
    QString site = siteBase();
    site.chop(1);
    // The "fail_update" query marks this as the page opened after a failed update.
    return QUrl(site + sitePrefix(AppSettings::text(Keys::language)) +
                QStringLiteral("/download/?fail_update"));
}

} // namespace CloudPages
