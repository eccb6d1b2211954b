// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/cloudapi.h"

#include "api/endpoints.h"
#include "core/appsettings.h"

#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>

namespace {
// The salt sits between the e-mail and the password in the digest. Any change gives different
// digests, and the cloud would no longer match the ones it stored.
constexpr char salt[] = "vizovoz";

// A request of the signed-in user's: the token and user id come first.
QUrl userUrl(const QString& script, QueryValues query)
{
    // Each value is prepended, so they go in reverse. The final order is token, user_id, lang,
    // then the call's own values. For example, deleteFile sends token, user_id, lang, file_id.
    query.prepend({QStringLiteral("lang"), Endpoints::lang()});
    query.prepend({QStringLiteral("user_id"), Endpoints::userId()});
    query.prepend({QStringLiteral("token"), Endpoints::token()});
    return Endpoints::url(Keys::apiUrl, script, query);
}
} // namespace

QString CloudApi::passwordDigest(const QString& email, const QString& password)
{
    // Nothing is trimmed or lower-cased, so "A@x" and "a@x" give different digests. toHex() gives
    // 32 lower-case hex characters.
    const QByteArray text = (email + QLatin1String(salt) + password).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

QUrl CloudApi::signInUrl(const QString& email, const QString& password)
{
    using namespace Endpoints;
    // Only the digest goes into the query, never the password as typed. The OS name is trimmed so
    // stray spaces around it are not encoded into the address.
    return url(Keys::apiUrl, QStringLiteral("login.php"),
               {{"email", email},
                {"pass", passwordDigest(email, password)},
                {"ver", version()},
                {"os", osName().trimmed()},
                {"hostname", hostname()},
                {"lang", lang()},
                {"uuid", uuid()}});
}

QUrl CloudApi::updateFileUrl(const QString& file)
{
    // No slash is added after the site address, so the stored site text has to end with one. For
    // example, site "…/" + "updates/" + productType "windows" + "/" + "update.json".
    return QUrl(AppSettings::text(Keys::siteUrl) + QStringLiteral("updates/") +
                QSysInfo::productType() + QLatin1Char('/') + file);
}

// Only the channel list is percent-encoded, with commas kept: "a,b c" becomes "a,b%20c". The push
// address goes in as UTF-8, and tolerant parsing accepts it as stored.
QUrl CloudApi::pushPollUrl(const QString& pushUrl, const QString& channels, quint32 random)
{
    // Stored values may hold anything: they are encoded, the commas between
    // the channel names stay as they are.
    const QByteArray text = pushUrl.toUtf8() + "?identifier=" +
                            QUrl::toPercentEncoding(channels, ",") +
                            "&ncrnd=" + QByteArray::number(random);
    return QUrl::fromEncoded(text, QUrl::TolerantMode);
}

QNetworkReply* CloudApi::get(const QUrl& url) const
{
    // The manager set in the constructor or with setManager() is used as is, so one must have been
    // given before any request.
    return network->get(QNetworkRequest(url));
}

QNetworkReply* CloudApi::postForm(const QUrl& url, const QByteArray& body) const
{
    QNetworkRequest request(url);
    // The content type marks body as a URL-encoded form, such as one built by Endpoints::formBody.
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    return network->post(request, body);
}

QNetworkReply* CloudApi::fetch(const QUrl& url) const
{
    // fetch() is a plain GET with no headers and no sign-in values: the address is taken exactly
    // as the answer gave it.
    return get(url);
}

QNetworkReply* CloudApi::signIn(const QString& email, const QString& password) const
{
    return get(signInUrl(email, password));
}

QNetworkReply* CloudApi::checkCode(const QString& code) const
{
    using namespace Endpoints;
    // The code alone stands for the user here, so no token or user id is sent.
    return get(url(Keys::apiUrl, QStringLiteral("check_code.php"),
                   {{"code", code},
                    {"lang", lang()},
                    {"ver", version()},
                    {"os", osName().trimmed()},
                    {"hostname", hostname()},
                    {"uuid", uuid()}}));
}

QNetworkReply* CloudApi::userInfo() const
{
    return get(userUrl(QStringLiteral("get_user_info.php"), {}));
}

QNetworkReply* CloudApi::signOut() const
{
    using namespace Endpoints;
    // Sign-out sends only the token and user id, without the lang value userUrl would add.
    return get(url(Keys::apiUrl, QStringLiteral("user_logout.php"),
                   {{"token", token()}, {"user_id", userId()}}));
}

QNetworkReply* CloudApi::listFiles() const
{
    return get(userUrl(QStringLiteral("get_last_user_files.php"), {}));
}

QNetworkReply* CloudApi::deleteFile(const QString& id) const
{
    return get(userUrl(QStringLiteral("delete_user_files.php"), {{QStringLiteral("file_id"), id}}));
}

QNetworkReply* CloudApi::upload(QHttpMultiPart* body, const QByteArray& boundary) const
{
    using namespace Endpoints;
    // The sign-in values travel in the query, and the file travels in the multipart body.
    QNetworkRequest request(url(Keys::apiUrl, QStringLiteral("upload.php"),
                                {{"lang", lang()},
                                 {"ver", version()},
                                 {"uuid", uuid()},
                                 {"token", token()},
                                 {"user_id", userId()}}));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("multipart/form-data; boundary=") + boundary);
    QNetworkReply* reply = network->post(request, body);
    // The multipart body has to stay alive until the post ends. Parenting it to the reply deletes
    // it with the reply, so the caller must not delete it itself.
    body->setParent(reply);
    return reply;
}

QNetworkReply* CloudApi::deleteByLink(const QUrl& deleteUrl) const
{
    QNetworkRequest request(deleteUrl);
    // The POST has an empty body: the link alone names the upload, and the JSON Accept header asks
    // for a JSON answer.
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    return network->post(request, QByteArray());
}

QNetworkReply* CloudApi::setClipboard(const QByteArray& formBody) const
{
    using namespace Endpoints;
    // action=set and the sign-in values go in the query, while the clipboard text goes in the form
    // body.
    return postForm(url(Keys::apiUrl, QStringLiteral("clipboard.php"),
                        {{"action", "set"}, {"token", token()}, {"user_id", userId()}}),
                    formBody);
}

QNetworkReply* CloudApi::sendAnalytics(const QByteArray& payload) const
{
    // The collector's address is taken whole from the settings, with no path or query added.
    return postForm(QUrl(AppSettings::text(Keys::analyticsUrl)), payload);
}

QNetworkReply* CloudApi::updateFile(const QString& file) const
{
    return get(updateFileUrl(file));
}

QNetworkReply* CloudApi::pushPoll(const QString& channels, quint32 random) const
{
    // A new random value for each poll makes each address unique, so no cache answers in place of
    // the server.
    return get(pushPollUrl(AppSettings::text(Keys::pushUrl), channels, random));
}
