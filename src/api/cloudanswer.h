// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QVector>

class QNetworkReply;

// A finished cloud reply, decoded: whether the server was reached, and its
// JSON answer (UTF-8 up to the first NUL byte, an object or nothing).
class CloudAnswer {
public:
    // Reads the reply's body; the reply itself is left to its owner.
    static CloudAnswer read(QNetworkReply* reply);
    // An answer from its body alone, as the server sent it.
    static CloudAnswer fromBody(const QByteArray& body);

    // The request reached the server and came back without a network or
    // HTTP error.
    bool reached() const { return networkError.isEmpty(); }
    // The network's error text when it did not.
    QString failure() const { return networkError; }

    // "success" is the string "true".
    bool ok() const;
    // A field read as a string ("" when missing or not a string).
    QString field(const QString& name) const;
    QString error() const { return field(QStringLiteral("error")); }
    // The body as text, for a message about an answer that is no object.
    QString text() const;
    const QJsonObject& json() const { return object; }

    // One upload in the user's list.
    struct File {
        QString id;
        QString image;
        QString link;
        QString name;
        qint64 expires = 0;    // Unix seconds; 0: never
        qint64 viewsLeft = -1; // -1: no limit
        QString deleteLink;    // known only to the device that uploaded it
        qint64 maxViews = 0;   // the limit set at upload, where what is left is unknown
    };
    // The list of a files answer ("photos"), in the server's order.
    QVector<File> files() const;

    // A sign-in answer that carries a token: "success" "true" and a
    // non-empty "token".
    bool isSignIn() const;
    QString token() const { return field(QStringLiteral("token")); }
    // The user id of a sign-in: the server sends it as a string; a number
    // is read as its text.
    QString userId() const;

private:
    QString networkError;
    QByteArray body;
    QJsonObject object;
};
