// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloudserverprocess.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

// A user of a zorvane-cloud on loopback, driven through the server's own
// API as another device would: sign in, upload, list, fetch.
class CloudAccount {
public:
    // Filled from the upload answer's keys "id", "fileurl", "thumbnail" and "original_filename"; a
    // failed upload leaves every field empty, because the error body parses to an empty object.
    struct Upload {
        QString id, link, thumbnail, name;
    };

    // The base URL is copied once here, so a server later restarted on another port is reached
    // only after base is set again.
    CloudAccount(const CloudServerProcess& server, const QString& email, const QString& password)
        : base(server.baseUrl()), email(email), password(password)
    {
    }

    // Creates the account on the server and signs in; false on failure.
    bool create(const CloudServerProcess& server)
    {
        // The account is made by running "user add" on the server's data folder; signIn runs only
        // when that command exited with 0.
        const CommandResult r = server.command({"user", "add", email, password});
        return r.exitCode == 0 && signIn();
    }

    bool signIn()
    {
        // The password is never sent as it is: the hex MD5 of the email, a fixed salt string and
        // the password goes in "pass", the same digest CloudServerProcess::login sends.
        const QByteArray pass = QCryptographicHash::hash((email + "vizovoz" + password).toUtf8(),
                                                         QCryptographicHash::Md5)
                                    .toHex();
        const QString query = "email=" + QString::fromUtf8(QUrl::toPercentEncoding(email)) +
                              "&pass=" + QString::fromLatin1(pass) +
                              "&ver=203&os=Test&hostname=test&lang=en&uuid=%7Bfiles-test%7D";
        // On success the token and user_id are kept; upload() and fileCount() append both to their
        // queries, so they need a successful signIn first.
        const QJsonObject answer = json(get(base + "api/login.php?" + query));
        token = answer.value("token").toString();
        userId = answer.value("user_id").toString();
        return !token.isEmpty();
    }

    // Uploads data as name; an empty id when it failed.
    Upload upload(const QString& name, const QByteArray& data, const QString& type)
    {
        // The multipart is handed to the reply through setParent below, so it is freed together
        // with the reply when the unique_ptr drops it.
        auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(name));
        part.setHeader(QNetworkRequest::ContentTypeHeader, type);
        part.setBody(data);
        multi->append(part);
        const QUrl url(base + "api/upload.php?lang=en&ver=203&uuid=%7Bfiles-test%7D&token=" +
                       token + "&user_id=" + userId);
        std::unique_ptr<QNetworkReply> reply(manager.post(QNetworkRequest(url), multi));
        multi->setParent(reply.get());
        const QJsonObject answer = json(wait(reply.get()));
        return {answer.value("id").toString(), answer.value("fileurl").toString(),
                answer.value("thumbnail").toString(), answer.value("original_filename").toString()};
    }

    int fileCount()
    {
        const QJsonObject answer = json(get(base + "api/get_last_user_files.php?token=" + token +
                                            "&user_id=" + userId + "&lang=en"));
        // Counts the entries of "photos"; any failed answer parses to an empty object and so
        // counts as 0.
        return answer.value("photos").toArray().size();
    }

    // The body of url, or "<status N>" / "<error>" when it did not answer 200.
    QByteArray get(const QString& url)
    {
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
        return wait(reply.get());
    }

    // Bodies that are not a JSON object, such as "<status 500>", give an empty object, so callers
    // read empty strings rather than failing.
    static QJsonObject json(const QByteArray& body)
    {
        return QJsonDocument::fromJson(body).object();
    }

    QString base, email, password, token, userId;

private:
    // Blocks in a local event loop until the reply finishes or 60 s pass, whichever comes first; a
    // reply that is already finished skips the loop.
    QByteArray wait(QNetworkReply* reply)
    {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!reply->isFinished())
            return "<timeout>";
        if (status != 200)
            return "<status " + QByteArray::number(status) + ">";
        return reply->readAll();
    }

    QNetworkAccessManager manager;
};
