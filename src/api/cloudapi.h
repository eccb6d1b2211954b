// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

class QByteArray;
class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

// Every request to zorvane-cloud is built and sent here, through the manager
// it is given; CloudAnswer decodes what comes back. The windows ask and show:
// none of them builds a cloud address. A value as cheap as the pointer it
// holds: keep one per user of the network, or make one where it is needed.
//
// Each call returns the running reply, owned by the caller (delete it
// later), who may watch its progress or abort it.
class CloudApi {
public:
    explicit CloudApi(QNetworkAccessManager* manager = nullptr) : network(manager) {}

    void setManager(QNetworkAccessManager* manager) { network = manager; }
    QNetworkAccessManager* manager() const { return network; }

    // Account: sign-in with e-mail and password or with a code from the web
    // site, the signed-in user's profile, sign-out.
    QNetworkReply* signIn(const QString& email, const QString& password) const;
    QNetworkReply* checkCode(const QString& code) const;
    QNetworkReply* userInfo() const;
    QNetworkReply* signOut() const;

    // The signed-in user's uploads, and the removal of one.
    QNetworkReply* listFiles() const;
    QNetworkReply* deleteFile(const QString& id) const;

    // A multipart body with the "file" part, sent under boundary; the body
    // becomes the reply's child.
    QNetworkReply* upload(QHttpMultiPart* body, const QByteArray& boundary) const;

    // A delete link of an upload (in its answer's "delete_url"): the file
    // goes without a sign-in.
    QNetworkReply* deleteByLink(const QUrl& deleteUrl) const;

    // A form body "text=..." stored as the account's shared clipboard.
    QNetworkReply* setClipboard(const QByteArray& formBody) const;

    // A usage report (a form body) to the analytics collector.
    QNetworkReply* sendAnalytics(const QByteArray& payload) const;

    // A file of the update channel for this system ("update.json",
    // "update.zip").
    QNetworkReply* updateFile(const QString& file) const;

    // One long poll of the push channel for the comma-separated channels;
    // random keeps caches out of the way.
    QNetworkReply* pushPoll(const QString& channels, quint32 random) const;

    // An address a cloud answer named (a user's photo, a thumbnail).
    QNetworkReply* fetch(const QUrl& url) const;

    // The addresses behind the calls above, for the checks that read them.
    static QUrl signInUrl(const QString& email, const QString& password);
    static QUrl updateFileUrl(const QString& file);
    static QUrl pushPollUrl(const QString& pushUrl, const QString& channels, quint32 random);

    // Lower-case hex MD5 of e-mail + salt + password, all exactly as typed:
    // the cloud compares it with what it stored at registration.
    static QString passwordDigest(const QString& email, const QString& password);

private:
    QNetworkReply* get(const QUrl& url) const;
    QNetworkReply* postForm(const QUrl& url, const QByteArray& body) const;

    QNetworkAccessManager* network;
};
