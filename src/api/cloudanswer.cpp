// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/cloudanswer.h"

#include "api/endpoints.h"

#include <QJsonArray>
#include <QNetworkReply>

// A reply with a network or HTTP error keeps only its error text and leaves body and object empty,
// so reached() is false and every accessor reads as empty. Otherwise readAll() drains the reply,
// which is why each finished reply is to be read once.
CloudAnswer CloudAnswer::read(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        CloudAnswer answer;
        answer.networkError = reply->errorString();
        return answer;
    }
    return fromBody(reply->readAll());
}

CloudAnswer CloudAnswer::fromBody(const QByteArray& body)
{
    CloudAnswer answer;
    answer.body = body;
    // Everything after the first NUL byte is dropped, and a body that is not a JSON object gives
    // an empty object, so the accessors below see missing fields rather than a failure.
    answer.object = Endpoints::decodeReply(body);
    return answer;
}

bool CloudAnswer::ok() const
{
    return Endpoints::isSuccess(object);
}

QString CloudAnswer::field(const QString& name) const
{
    return Endpoints::field(object, name);
}

QString CloudAnswer::text() const
{
    return Endpoints::replyText(body);
}

QVector<CloudAnswer::File> CloudAnswer::files() const
{
    const QJsonArray photos = object.value(QStringLiteral("photos")).toArray();
    QVector<File> list;
    list.reserve(photos.size());
    for (const QJsonValue& value : photos) {
        const QJsonObject file = value.toObject();
        // A "views_left" that is missing or not a string reads as "" and becomes -1 (no limit);
        // "5" gives 5. A missing "expires_at" gives 0 (never). deleteLink stays empty and maxViews
        // keeps its default 0, as only the uploading device knows them.
        const QString viewsLeft = Endpoints::field(file, QStringLiteral("views_left"));
        list.append({Endpoints::field(file, QStringLiteral("id")),
                     Endpoints::field(file, QStringLiteral("image")),
                     Endpoints::field(file, QStringLiteral("link")),
                     Endpoints::field(file, QStringLiteral("original_filename")),
                     Endpoints::field(file, QStringLiteral("expires_at")).toLongLong(),
                     viewsLeft.isEmpty() ? -1 : viewsLeft.toLongLong(), QString()});
    }
    return list;
}

bool CloudAnswer::isSignIn() const
{
    // A "success" of "true" with an empty token is not a sign-in.
    return ok() && !token().isEmpty();
}

QString CloudAnswer::userId() const
{
    const QJsonValue id = object.value(QStringLiteral("user_id"));
    // A JSON number such as 12345 is a double here and is printed with no decimals as "12345". A
    // missing, boolean or object id reads as "".
    return id.isDouble() ? QString::number(id.toDouble(), 'f', 0) : id.toString();
}
