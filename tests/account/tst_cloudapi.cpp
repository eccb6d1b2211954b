// SPDX-License-Identifier: GPL-3.0-or-later
// The cloud client on its own, without a window: every request it builds,
// sent to our zorvane-cloud on loopback, and every answer decoded.
#include "accounttestutil.h"
#include "api/cloudanswer.h"
#include "api/cloudapi.h"
#include "core/appsettings.h"
#include "testenv.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>
#include <memory>

class TestCloudApi : public QObject {
    Q_OBJECT

    AccountTest::Cloud cloud;
    // Declared before api because members are initialised in declaration order, and api is built
    // from this manager's address.
    QNetworkAccessManager network;
    CloudApi api{&network};

    // Waits for the reply and decodes it; the reply is gone afterwards.
    static CloudAnswer answer(QNetworkReply* sent)
    {
        // Ownership is taken first, so the reply is deleted on every return path, the time-out
        // included.
        std::unique_ptr<QNetworkReply> reply(sent);
        // Polls for up to 20000 ms. On time-out the text "timed out" is decoded as if it were a
        // body, so the caller still gets an answer it can print.
        if (!TestEnv::waitFor([&] { return reply->isFinished(); }, 20000))
            return CloudAnswer::fromBody("timed out");
        // Read while the reply is still alive; the unique_ptr deletes it when this returns.
        return CloudAnswer::read(reply.get());
    }

    // One form-data part named file. The boundary is set here and also passed to upload beside the
    // body, so both must use the same string.
    QHttpMultiPart* filePart(const QByteArray& boundary, const QByteArray& bytes)
    {
        auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        body->setBoundary(boundary);
        QHttpPart part;
        // aSignedInUsersRequests expects this filename back as the stored file's name.
        part.setRawHeader("Content-Disposition", "form-data; name=\"file\"; filename=\"note.png\"");
        part.setRawHeader("Content-Type", "image/png");
        part.setBody(bytes);
        body->append(part);
        return body;
    }

private slots:
    void initTestCase()
    {
        AccountTest::prepareProgram();
        AccountTest::startSignedOut();
        QVERIFY2(cloud.start(), qPrintable(cloud.error()));
        // The password holds &, + and a blank, which a form body would otherwise split or turn
        // into spaces.
        QVERIFY2(cloud.addUser("ann@example.org", "p&ss w+rd", "Ann"), qPrintable(cloud.error()));
    }

    void signInIsRefusedWithTheServersText()
    {
        // The server answered, so reached() holds even though the sign-in is refused; the refusal
        // text comes from the server.
        const CloudAnswer refused = answer(api.signIn("ann@example.org", "wrong"));
        QVERIFY(refused.reached());
        QVERIFY(!refused.isSignIn());
        QVERIFY(!refused.error().isEmpty());
    }

    // Sign-in, profile, upload, list, thumbnail, delete, clipboard and
    // sign-out, in the order a user meets them.
    void aSignedInUsersRequests()
    {
        const CloudAnswer signIn = answer(api.signIn("ann@example.org", "p&ss w+rd"));
        QVERIFY2(signIn.isSignIn(), qPrintable(signIn.text()));
        QVERIFY(signIn.userId().toLongLong() > 0);
        // Token and user id go into the settings, so the following requests run as Ann;
        // requestsNeedASignIn shows that the same calls fail without them.
        AppSettings::setValue(Keys::token, signIn.token());
        AppSettings::setValue(Keys::userId, signIn.userId());

        const CloudAnswer user = answer(api.userInfo());
        QVERIFY2(user.ok(), qPrintable(user.text()));
        QCOMPARE(user.field("username"), QString("Ann"));

        // An 8×8 red picture encoded to PNG in memory, so no file is needed.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(picture.save(&buffer, "PNG"));
        const QByteArray boundary = "----cloudapi-test";
        const CloudAnswer upload = answer(api.upload(filePart(boundary, png), boundary));
        QVERIFY2(upload.ok(), qPrintable(upload.text()));
        QVERIFY(!upload.field("fileurl").isEmpty());

        const CloudAnswer list = answer(api.listFiles());
        QVERIFY2(list.ok(), qPrintable(list.text()));
        const QVector<CloudAnswer::File> files = list.files();
        // Exactly one file, because the upload above is the only one this user makes.
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.at(0).name, QString("note.png"));
        QVERIFY(!files.at(0).id.isEmpty());
        // The listed link must equal the fileurl the upload returned.
        QCOMPARE(files.at(0).link, upload.field("fileurl"));

        // Fetched as a plain reply, not decoded as an answer, because the body must be image
        // bytes.
        std::unique_ptr<QNetworkReply> thumbnail(api.fetch(QUrl(files.at(0).image)));
        QVERIFY(TestEnv::waitFor([&] { return thumbnail->isFinished(); }, 20000));
        QCOMPARE(thumbnail->error(), QNetworkReply::NoError);
        QVERIFY(!QImage::fromData(thumbnail->readAll()).isNull());

        const CloudAnswer removed = answer(api.deleteFile(files.at(0).id));
        QVERIFY2(removed.ok(), qPrintable(removed.text()));
        QVERIFY(answer(api.listFiles()).files().isEmpty());
        // Deleting the same id a second time still reaches the server, but it refuses with its own
        // error text.
        const CloudAnswer again = answer(api.deleteFile(files.at(0).id));
        QVERIFY(again.reached());
        QVERIFY(!again.ok());
        QVERIFY(!again.error().isEmpty());

        // Characters a form would otherwise split or turn into spaces.
        const QByteArray text = "a+b & c=d ü";
        // The body is percent-encoded by hand. The stored value is then read straight from the
        // server, past CloudApi, and compared with the original UTF-8 text.
        QVERIFY(answer(api.setClipboard("clipboard=" + text.toPercentEncoding())).ok());
        const QJsonObject stored = cloud.api("clipboard.php?action=get&token=" + signIn.token() +
                                             "&user_id=" + signIn.userId());
        QCOMPARE(stored.value("clipboard").toString(), QString::fromUtf8(text));

        QVERIFY(answer(api.signOut()).reached());
        // After sign-out, the old token no longer gets user info.
        QVERIFY(!answer(api.userInfo()).ok());
        // Clears the stored sign-in so later tests start signed out.
        AccountTest::startSignedOut();
    }

    void requestsNeedASignIn()
    {
        QVERIFY(!answer(api.listFiles()).ok());
        QVERIFY(!answer(api.deleteFile("1")).ok());
        const QByteArray boundary = "----cloudapi-test";
        const CloudAnswer upload = answer(api.upload(filePart(boundary, "x"), boundary));
        // The upload is only required to reach the server; its result is not checked.
        QVERIFY(upload.reached());
    }

    // No published release is an HTTP error; no server at all is a network
    // failure. Neither is an answer.
    void failuresAreNotAnswers()
    {
        const CloudAnswer missing = answer(api.updateFile("update.json"));
        QVERIFY(!missing.reached());
        QVERIFY(!missing.ok());

        // Moves every endpoint to an address where nothing answers. It is restored below so that
        // later tests reach the cloud again.
        TestEnv::pointEndpointsAt(QStringLiteral("http://127.0.0.1:9/"));
        const CloudAnswer nobody = answer(api.userInfo());
        QVERIFY(!nobody.reached());
        QVERIFY(!nobody.failure().isEmpty());
        TestEnv::pointEndpointsAt(cloud.baseUrl());
    }

    void answersAreDecodedAsTheServerSendsThem_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signIn");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<int>("files");
        // A string "true" plus a token makes a sign-in, and user_id may be either a string or a
        // number.
        QTest::newRow("string id") << QByteArray(R"({"success":"true","token":"t","user_id":"42"})")
                                   << true << "42" << 0;
        QTest::newRow("number id") << QByteArray(R"({"success":"true","token":"t","user_id":42})")
                                   << true << "42" << 0;
        QTest::newRow("no token") << QByteArray(R"({"success":"true","user_id":"42"})") << false
                                  << "42" << 0;
        // A boolean true is not taken as success.
        QTest::newRow("bool success") << QByteArray(R"({"success":true,"token":"t"})") << false
                                      << "" << 0;
        QTest::newRow("files, NUL tail")
            << QByteArray("{\"success\":\"true\",\"photos\":[{\"id\":\"1\"},7,{}]}\0junk", 50)
            << false << "" << 3;
        QTest::newRow("html") << QByteArray("<html>502</html>") << false << "" << 0;
    }
    void answersAreDecodedAsTheServerSendsThem()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, signIn);
        QFETCH(QString, userId);
        QFETCH(int, files);
        const CloudAnswer decoded = CloudAnswer::fromBody(body);
        // Any body decoded from bytes counts as reached, even HTML.
        QVERIFY(decoded.reached());
        QCOMPARE(decoded.isSignIn(), signIn);
        QCOMPARE(decoded.userId(), userId);
        QCOMPARE(decoded.files().size(), files);
        // The decoded text never carries the NUL byte from the body.
        QVERIFY(!decoded.text().contains(QChar(0)));
    }
};

QTEST_MAIN(TestCloudApi)
#include "tst_cloudapi.moc"
