// SPDX-License-Identifier: GPL-3.0-or-later
#include "account/accountrequests.h"

#include "core/appsettings.h"
#include "core/endpoints.h"

#include <QCryptographicHash>

namespace AccountRequests {

namespace {
constexpr char salt[] = "vizovoz";

QString siteBase()
{
    QString base = AppSettings::text(Keys::siteUrl);
    // Always ends in '/', so callers append paths directly and socialSuffix can drop exactly one
    // character.
    return base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
}
} // namespace

QString passwordDigest(const QString& email, const QString& password)
{
    // Joined without separators and hashed as UTF-8, so any change in the case or spacing of the
    // e-mail changes the digest. toHex yields 32 lower-case hex characters.
    const QByteArray text = (email + QLatin1String(salt) + password).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

QUrl loginUrl(const QString& email, const QString& password)
{
    using namespace Endpoints;
    // "pass" carries the digest, never the typed password. The OS name is trimmed of surrounding
    // whitespace.
    return url(Keys::apiUrl, QStringLiteral("login.php"),
               {{"email", email},
                {"pass", passwordDigest(email, password)},
                {"ver", version()},
                {"os", osName().trimmed()},
                {"hostname", hostname()},
                {"lang", lang()},
                {"uuid", uuid()}});
}

QUrl checkCodeUrl(const QString& code)
{
    using namespace Endpoints;
    return url(Keys::apiUrl, QStringLiteral("check_code.php"),
               {{"code", code},
                {"lang", lang()},
                {"ver", version()},
                {"os", osName().trimmed()},
                {"hostname", hostname()},
                {"uuid", uuid()}});
}

QUrl userInfoUrl()
{
    using namespace Endpoints;
    // This and the sign-out request authenticate with the token and user id that storeSignIn
    // writes.
    return url(Keys::apiUrl, QStringLiteral("get_user_info.php"),
               {{"token", token()}, {"user_id", userId()}, {"lang", lang()}});
}

QUrl logoutUrl()
{
    using namespace Endpoints;
    return url(Keys::apiUrl, QStringLiteral("user_logout.php"),
               {{"token", token()}, {"user_id", userId()}});
}

QString socialSuffix(const QString& lang)
{
    // The return address: the web site without its final slash, encoded as
    // one query value, then the sign-in return path.
    QString site = siteBase();
    // Drops the slash siteBase added, because the return path below starts with its own encoded
    // slash.
    site.chop(1);
    QString redirect =
        QStringLiteral("&redirect_uri=") + QString::fromLatin1(QUrl::toPercentEncoding(site));
    // Only "ru" puts a language segment in the return path; every other language uses the same
    // unprefixed one.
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
    const QString text = AppSettings::text(Keys::brokerUrl) + QStringLiteral("auth.php?name=") +
                         network + socialSuffix(Endpoints::lang());
    // The text is already percent-encoded, so it is parsed tolerantly as encoded rather than
    // encoded again. The network name goes in as given.
    return QUrl::fromEncoded(text.toUtf8(), QUrl::TolerantMode);
}

QString siteHost()
{
    return QUrl(siteBase()).host();
}

QUrl registerUrl(const QString& langCode)
{
    if (langCode == QLatin1String("ru"))
        return QUrl(siteBase() + QStringLiteral("users/register/"));
    return QUrl(siteBase() + langCode + QStringLiteral("/users/register/"));
}

QUrl watchClipboardFaqUrl()
{
    return QUrl(siteBase() + QStringLiteral("en/faq/#watch_clipboard"));
}

bool isSignedInReply(const QJsonObject& reply)
{
    return Endpoints::isSuccess(reply) &&
           !Endpoints::field(reply, QStringLiteral("token")).isEmpty();
}

void storeSignIn(const QJsonObject& reply)
{
    AppSettings::setValue(Keys::isAuth, QStringLiteral("1"));
    AppSettings::setValue(Keys::token, Endpoints::field(reply, QStringLiteral("token")));
    // The server sends the id as a string; a number is kept as its text.
    const QJsonValue id = reply.value(QStringLiteral("user_id"));
    // Formatting with 'f' and no decimals prints the whole number in full, e.g. 1234567 rather
    // than an exponent form. A missing or non-string id is stored as an empty string.
    AppSettings::setValue(Keys::userId,
                          id.isDouble() ? QString::number(id.toDouble(), 'f', 0) : id.toString());
}

} // namespace AccountRequests
