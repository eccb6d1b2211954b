// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/endpoints.h"
#include "core/jsontext.h"

#include "core/appsettings.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QJsonDocument>
#include <QSysInfo>

namespace Endpoints {

QUrl url(const SettingKey& base, const QString& path, const QueryValues& query)
{
    // The setting's text is read anew on each call, so a changed base applies to the next request.
    return url(AppSettings::text(base), path, query);
}

QByteArray formBody(const QueryValues& values)
{
    // Pairs are joined with '&' in the given order, and duplicates are kept. Only unreserved
    // characters stay as they are: "a b+c" becomes "a%20b%2Bc". An empty list gives an empty body.
    QByteArray out;
    for (const auto& [name, value] : values) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name);
        out += '=';
        out += QUrl::toPercentEncoding(value);
    }
    return out;
}

QUrl url(const QString& base, const QString& path, const QueryValues& query)
{
    // Base and path are joined without a separator, so the base has to end with '/'. An empty
    // query adds no '?'.
    QByteArray text = base.toUtf8() + path.toUtf8();
    if (!query.isEmpty())
        text += '?' + formBody(query);
    // Strict parsing gives an invalid URL for text that is not a valid encoded address, rather
    // than a corrected one.
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

QByteArray upToNul(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return nul >= 0 ? bytes.left(nul) : bytes;
}

QString replyText(const QByteArray& body)
{
    return QString::fromUtf8(upToNul(body));
}

QJsonObject decodeReply(const QByteArray& body, bool* isObject)
{
    // The body goes through text and back to bytes, so nothing after the first NUL reaches the
    // parser. A parse failure or a JSON array gives an empty object. isObject may be null when the
    // caller does not need it.
    const QJsonDocument doc = JsonText::parse(replyText(body).toUtf8());
    if (isObject)
        *isObject = doc.isObject();
    return doc.object();
}

QString field(const QJsonObject& reply, const QString& name)
{
    return reply.value(name).toString();
}

bool isSuccess(const QJsonObject& reply)
{
    const QJsonValue v = reply.value(QStringLiteral("success"));
    // Only the string "true" counts: a JSON true, "True" or "1" is not success.
    return v.isString() && v.toString() == QLatin1String("true");
}

QString token()
{
    return AppSettings::text(Keys::token);
}
QString userId()
{
    return AppSettings::text(Keys::userId);
}
QString lang()
{
    return AppSettings::text(Keys::language).toLower();
}
QString version()
{
    return QCoreApplication::applicationVersion();
}
QString uuid()
{
    return AppSettings::text(Keys::uuid);
}
QString osName()
{
    return QSysInfo::prettyProductName();
}
QString hostname()
{
    return QHostInfo::localHostName();
}

} // namespace Endpoints
