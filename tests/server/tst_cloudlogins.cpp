// SPDX-License-Identifier: GPL-3.0-or-later
// Password guessing is slowed down: after five failures an account must
// wait (429 with Retry-After) at that address, other accounts and the owner
// elsewhere go on; after twenty failures a client address must wait, also
// for sign-in codes; a flood of sign-ins runs only a few password hashes at
// once.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QJsonObject>
#include <QtTest>

#include <future>
#include <vector>

class TestCloudLogins : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void repeatedFailuresWait();
    void signInPageWaitsToo();
    void addressBehindTheProxy();
    void strangerCannotLockOutTheOwner();
    void codeGuessesWait();
    void floodIsBounded();

private:
    HttpReply login(const QString& email, const QString& password);
    CloudServerProcess server;
};

void TestCloudLogins::initTestCase()
{
    QVERIFY(server.start());
    for (const char* who : {"ann", "bob", "cat", "dot"})
        QCOMPARE(
            server.command({"user", "add", QString(who) + "@example.com", "password1"}).exitCode,
            0);
}

HttpReply TestCloudLogins::login(const QString& email, const QString& password)
{
    return CloudClient(server.port())
        .get("/api/login.php?email=" + CloudClient::enc(email) +
             "&pass=" + CloudClient::clientDigest(email, password) + "&uuid=x");
}

void TestCloudLogins::repeatedFailuresWait()
{
    for (int i = 0; i < 5; ++i) {
        const HttpReply r = login("ann@example.com", "wrong");
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().value("error").toString(), QString("Wrong e-mail or password."));
    }
    // Now even the right password waits, with a machine-readable delay.
    const HttpReply blocked = login("ann@example.com", "password1");
    QCOMPARE(blocked.status, 429);
    QVERIFY(blocked.header("Retry-After").toInt() >= 1);
    QCOMPARE(blocked.json().value("success").toString(), QString("false"));
    // The e-mail's case does not make a new account to guess on.
    QCOMPARE(login("ANN@example.com", "password1").status, 429);
    // Another account is not affected.
    QCOMPARE(login("bob@example.com", "password1").json().value("success").toString(),
             QString("true"));
}

void TestCloudLogins::signInPageWaitsToo()
{
    CloudClient client(server.port());
    auto submit = [&](const QString& password) {
        return client.post("/auth.php", "email=cat%40example.com&password=" + password.toLatin1() +
                                            "&redirect_uri=x");
    };
    for (int i = 0; i < 5; ++i)
        QVERIFY(submit("wrong").body.contains("Wrong e-mail or password."));
    const HttpReply blocked = submit("password1");
    QCOMPARE(blocked.status, 429);
    QVERIFY(blocked.header("Retry-After").toInt() >= 1);
}

void TestCloudLogins::addressBehindTheProxy()
{
    // A proxy on this machine names the client in X-Forwarded-For: failures
    // on many accounts from one client slow that client down, not others.
    auto attempt = [this](const QString& email, const QByteArray& client) {
        return CloudClient::raw(
            server.port(), "GET /api/login.php?email=" + CloudClient::enc(email).toLatin1() +
                               "&pass=" + CloudClient::clientDigest(email, "wrong").toLatin1() +
                               " HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + client + "\r\n\r\n");
    };
    for (int i = 0; i < 20; ++i)
        QCOMPARE(attempt(QString("guess%1@example.com").arg(i), "192.0.2.7").status, 200);
    const HttpReply blocked = attempt("fresh@example.com", "192.0.2.7");
    QCOMPARE(blocked.status, 429);
    QVERIFY(blocked.header("Retry-After").toInt() >= 1);
    QCOMPARE(attempt("fresh@example.com", "192.0.2.8").status, 200);
}

void TestCloudLogins::strangerCannotLockOutTheOwner()
{
    auto attempt = [this](const QString& password, const QByteArray& client) {
        const QString email = "dot@example.com";
        return CloudClient::raw(
            server.port(), "GET /api/login.php?email=" + CloudClient::enc(email).toLatin1() +
                               "&pass=" + CloudClient::clientDigest(email, password).toLatin1() +
                               "&uuid=%7Bdot%7D HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + client +
                               "\r\n\r\n");
    };
    QCOMPARE(attempt("password1", "198.51.100.1").json().value("success").toString(),
             QString("true"));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(attempt("wrong", "203.0.113.9").json().value("error").toString(),
                 QString("Wrong e-mail or password."));
    QCOMPARE(attempt("password1", "203.0.113.9").status, 429);
    // The owner, elsewhere, is not held back by the stranger's failures.
    const HttpReply owner = attempt("password1", "198.51.100.1");
    QCOMPARE(owner.status, 200);
    QCOMPARE(owner.json().value("success").toString(), QString("true"));
}

void TestCloudLogins::codeGuessesWait()
{
    auto guess = [this](const QByteArray& code, const QByteArray& client) {
        return CloudClient::raw(
            server.port(), "GET /api/check_code.php?code=" + code +
                               "&lang=en&uuid=x HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + client +
                               "\r\n\r\n");
    };
    for (int i = 0; i < 20; ++i)
        QCOMPARE(
            guess(QByteArray::number(10000000 + i), "192.0.2.99").json().value("error").toString(),
            QString("Invalid or expired code."));
    const HttpReply blocked = guess("ABCDEFGH", "192.0.2.99");
    QCOMPARE(blocked.status, 429);
    QVERIFY(blocked.header("Retry-After").toInt() >= 1);
    QCOMPARE(guess("ABCDEFGH", "192.0.2.100").json().value("error").toString(),
             QString("Invalid or expired code."));
}

void TestCloudLogins::floodIsBounded()
{
    // Fresh e-mails from many clients at once: each answer is either a plain
    // refusal or "busy, retry", and the server's memory stays bounded by the
    // few hashes that run together (each takes tens of MB).
    const qint64 before = server.rssKb();
    QVERIFY(server.resetPeakRss());
    std::vector<std::future<HttpReply>> replies;
    for (int i = 0; i < 24; ++i)
        replies.push_back(std::async(std::launch::async, [this, i] {
            return login(QString("flood%1@example.com").arg(i), "wrong");
        }));
    int refused = 0, busy = 0;
    for (auto& r : replies) {
        const HttpReply reply = r.get();
        if (reply.status == 429) {
            ++busy;
            QVERIFY(reply.header("Retry-After").toInt() >= 1);
        } else {
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.json().value("success").toString(), QString("false"));
            ++refused;
        }
    }
    QVERIFY(busy > 0 && refused > 0);
    const qint64 growthKb = server.peakRssKb() - before;
    QVERIFY2(growthKb < 200 * 1024, qPrintable(QString("grew by %1 KiB").arg(growthKb)));
}

QTEST_GUILESS_MAIN(TestCloudLogins)
#include "tst_cloudlogins.moc"
