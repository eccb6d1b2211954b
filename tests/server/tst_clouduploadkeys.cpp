// SPDX-License-Identifier: GPL-3.0-or-later
// Upload keys: the account page hands out an uploader file whose key
// uploads for the account through X-Upload-Key; a new file ends the old
// key, revoking ends it too, and the key never reaches the request log.
// The web area's account page hands out the same download.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Qt Test runs these private slots in declaration order against one server process and the single
// account ann, so state carries over between slots: the first upload is the only file in ann's
// list, and each newly issued uploader file ends whatever key an earlier slot obtained.
class TestCloudUploadKeys : public QObject {
    Q_OBJECT

    CloudServerProcess server;

    // Posts ann's e-mail with the given password and action ("sxcu" asks for the uploader file,
    // "revoke" ends the key). Password and action are appended without percent-encoding, so they
    // must be form-safe. Extra headers let a slot send an Origin.
    HttpReply account(const QString& action, const QString& password = "annpassword",
                      const QMap<QString, QString>& headers = {})
    {
        return CloudClient(server.port())
            .post("/en/users/account/",
                  "email=ann%40example.com&password=" + password.toUtf8() +
                      "&action=" + action.toUtf8(),
                  "application/x-www-form-urlencoded", headers);
    }
    // Reads Headers.X-Upload-Key from the uploader file's JSON; a body that is not JSON, or lacks
    // that member, yields an empty string, which the slots treat as "no key".
    static QString keyOf(const HttpReply& uploaderFile)
    {
        return QJsonDocument::fromJson(uploaderFile.body)
            .object()
            .value("Headers")
            .toObject()
            .value("X-Upload-Key")
            .toString();
    }
    // Every call issues a fresh uploader file, so the key returned by the previous call stops
    // working.
    QString newKey() { return keyOf(account("sxcu")); }
    // A null key sends no X-Upload-Key header at all, which is different from an empty one; a null
    // body sends the default multipart upload of "bytes of a file" named a.txt.
    HttpReply keyUpload(const QString& key, const QByteArray& body = {})
    {
        QMap<QString, QString> headers;
        if (!key.isNull())
            headers.insert("X-Upload-Key", key);
        return CloudClient(server.port())
            .post("/api/keyupload.php",
                  body.isNull() ? CloudClient::appBody("bytes of a file", "a.txt", "text/plain")
                                : body,
                  QString("multipart/form-data; boundary=") + CloudClient::kBoundary, headers);
    }

private slots:
    void initTestCase()
    {
        // Every later slot depends on this account existing and on the server staying up.
        QVERIFY(server.start());
        QCOMPARE(server.command({"user", "add", "ann@example.com", "annpassword"}).exitCode, 0);
    }

    void theAccountPageHandsOutAnUploaderFile()
    {
        // Fetched without signing in: the page and its download link are public, and credentials
        // go with the form post.
        const HttpReply page = CloudClient(server.port()).get("/users/account/");
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("Download uploader file (.sxcu)"));
        QVERIFY(CloudClient(server.port()).get("/").body.contains("/users/account/"));

        const HttpReply reply = account("sxcu");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.header("Content-Disposition"),
                 QString("attachment; filename=\"zorvane-cloud.sxcu\""));
        QCOMPARE(reply.header("Cache-Control"), QString("no-store"));
        const QJsonObject file = QJsonDocument::fromJson(reply.body).object();
        QCOMPARE(file.value("RequestURL").toString(), server.baseUrl() + "api/keyupload.php");
        QCOMPARE(file.value("RequestMethod").toString(), QString("POST"));
        QCOMPARE(file.value("Body").toString(), QString("MultipartFormData"));
        QCOMPARE(file.value("FileFormName").toString(), QString("file"));
        QCOMPARE(file.value("URL").toString(), QString("{json:fileurl}"));
        QCOMPARE(file.value("ThumbnailURL").toString(), QString("{json:thumbnail}"));
        QCOMPARE(file.value("DeletionURL").toString(), QString("{json:delete_url}"));
        QCOMPARE(file.value("ErrorMessage").toString(), QString("{json:error}"));
        const QString key = file.value("Headers").toObject().value("X-Upload-Key").toString();
        // Issued keys are "zuk_" plus 64 lower-case hex digits; QVERIFY2 prints the key if it does
        // not match.
        QVERIFY2(QRegularExpression("^zuk_[0-9a-f]{64}$").match(key).hasMatch(), qPrintable(key));

        const HttpReply upload = keyUpload(key);
        QCOMPARE(upload.status, 200);
        const QJsonObject stored = upload.json();
        QCOMPARE(stored.value("success").toString(), QString("true"));
        // is_auth "1" shows the upload was counted for an account rather than taken anonymously.
        QCOMPARE(stored.value("is_auth").toString(), QString("1"));
        QVERIFY(stored.value("delete_url").toString().startsWith(server.baseUrl() + "d/"));
        QCOMPARE(CloudClient(server.port())
                     .get(CloudClient::pathOf(stored.value("fileurl").toString()))
                     .body,
                 QByteArray("bytes of a file"));
        // The account's file, as its own list shows.
        const QJsonObject login =
            CloudClient(server.port()).login("ann@example.com", "annpassword");
        // Listed with the login's token and user_id; exactly one file is expected because this is
        // the first slot to upload for ann.
        const QJsonArray files =
            CloudClient(server.port())
                .get("/api/get_last_user_files.php?token=" + login.value("token").toString() +
                     "&user_id=" + login.value("user_id").toString())
                .json()
                .value("photos")
                .toArray();
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().toObject().value("id").toString(), stored.value("id").toString());
    }

    void onlyTheLatestKeyWorksUntilRevoked()
    {
        const QString first = newKey();
        const QString second = newKey();
        // Two files in a row must carry different keys, otherwise the refusal of `first` below
        // would prove nothing.
        QVERIFY(!first.isEmpty() && first != second);
        const int before = server.storedFileCount();
        // Right prefix and length but never issued, so only a lookup can refuse it.
        const QString otherUsers = "zuk_" + QString(64, 'a');
        // Superseded key, unissued key, missing header, short key and quote-laden text all get the
        // same 401 and "no longer valid" text, so a caller cannot tell which case it hit.
        for (const QString& key :
             {first, otherUsers, QString(), QString("zuk_1"), QString("' OR 1=1 --")}) {
            const HttpReply refused = keyUpload(key);
            QCOMPARE(refused.status, 401);
            QVERIFY2(refused.json().value("error").toString().contains("no longer valid"),
                     refused.body.constData());
        }
        // Refused uploads store nothing.
        QCOMPARE(server.storedFileCount(), before);
        QCOMPARE(keyUpload(second).status, 200);
        // A body that is not the form: refused with an error status, nothing kept.
        const HttpReply bad = keyUpload(second, "--x\r\nnot multipart");
        QCOMPARE(bad.status, 400);
        QCOMPARE(bad.json().value("success").toString(), QString("false"));

        // A wrong password leaves the key in place, as the accepted upload on the next line shows.
        QVERIFY(account("revoke", "wrong-one").body.contains("Wrong e-mail or password."));
        QCOMPARE(keyUpload(second).status, 200);
        QVERIFY(account("revoke").body.contains("The upload key was revoked"));
        QCOMPARE(keyUpload(second).status, 401);
        QVERIFY(account("revoke").body.contains("There was no upload key."));
        // Exactly two uploads were accepted (the two 200 replies above); the 400 reply stored
        // nothing.
        QCOMPARE(server.storedFileCount(), before + 2);
        // A form post from another site's Origin is refused before any file is issued.
        QCOMPARE(account("sxcu", "annpassword", {{"Origin", "http://elsewhere.example"}}).status,
                 403);
        // An action other than sxcu or revoke is refused with 400.
        QCOMPARE(account("other").status, 400);
    }

    void bothAccountPagesSendTheSameDownload()
    {
        const QString session =
            CloudClient(server.port()).webSession("ann@example.com", "annpassword");
        QVERIFY(!session.isEmpty());
        const QMap<QString, QString> cookie{{"Cookie", "zorvane_session=" + session}};
        CloudClient client(server.port());
        // The area's account page carries a csrf hidden field that the POST below must echo with
        // the same session cookie.
        const QString csrf =
            CloudClient::hiddenValue(client.get("/en/my/account/", cookie).body, "csrf");
        QVERIFY(!csrf.isEmpty());
        const HttpReply fromArea = client.post("/en/my/account/sxcu/", "csrf=" + csrf.toUtf8(),
                                               "application/x-www-form-urlencoded", cookie);
        const HttpReply fromPage = account("sxcu");
        // Each header must appear exactly once, so headerValues has to return a one-element list.
        for (const HttpReply* reply : {&fromArea, &fromPage}) {
            QCOMPARE(reply->status, 200);
            // Each header once: a second copy may be read as a list of values.
            QCOMPARE(reply->headerValues("X-Content-Type-Options"), QStringList{"nosniff"});
            QCOMPARE(reply->headerValues("Content-Disposition"),
                     QStringList{"attachment; filename=\"zorvane-cloud.sxcu\""});
            QCOMPARE(reply->headerValues("Cache-Control"), QStringList{"no-store"});
            QCOMPARE(reply->header("Content-Type"), QString("application/json; charset=utf-8"));
        }
        // One account, one key: the later file ended the area's.
        QVERIFY(!keyOf(fromArea).isEmpty() && keyOf(fromArea) != keyOf(fromPage));
        QCOMPARE(keyUpload(keyOf(fromArea)).status, 401);
        QCOMPARE(keyUpload(keyOf(fromPage)).status, 200);
    }

    void theKeyNeverReachesTheRequestLog()
    {
        const QString key = newKey();
        QCOMPARE(keyUpload(key).status, 200);
        QFile log(server.dataDir() + "/requests.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray lines = log.readAll();
        // The header is written to the log with a placeholder in place of its value.
        QVERIFY(lines.contains("\"X-Upload-Key\":\"[redacted]\""));
        QVERIFY(!lines.contains(key.toUtf8()));
        // Twenty hex digits from inside the key must not appear either, so a partly logged key is
        // also caught.
        QVERIFY(!lines.contains(key.mid(4, 20).toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestCloudUploadKeys)
#include "tst_clouduploadkeys.moc"
