// SPDX-License-Identifier: GPL-3.0-or-later
// Sessions: a user keeps a bounded number of them (the least recently used
// ends first and is told so), an unused one ends after its idle time while
// use renews it, the clipboard is stored once whatever the number of
// devices, and a pushed sign-out ends the sessions it names on the server.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

struct Device {
    QString token, userId, uuid;
    QString auth() const { return "token=" + token + "&user_id=" + userId; }
    QString identifier() const
    {
        return "zorvaneregisterUser,zorvane" + uuid + ",zorvane" + userId + token;
    }
};

QJsonObject pushed(int port, const Device& d)
{
    const QByteArray body =
        CloudClient(port).get("/push/?identifier=" + d.identifier() + "&ncrnd=1").body;
    return QJsonDocument::fromJson(body).array().at(0).toObject().value("data").toObject();
}

qint64 databaseBytes(const QString& dataDir)
{
    qint64 total = 0;
    for (const char* name : {"/zorvane.db", "/zorvane.db-wal"})
        total += QFileInfo(dataDir + name).size();
    return total;
}

} // namespace

class TestCloudSessions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void oldestSessionEndsBeyondTheCap();
    void clipboardIsStoredOnce();
    void unusedSessionEnds();
    void pushedSignOutEndsSessions();

private:
    Device signIn(CloudServerProcess& s, const QString& email, const QString& uuid);
    bool valid(CloudServerProcess& s, const Device& d);
    CloudServerProcess server;
};

void TestCloudSessions::initTestCase()
{
    QVERIFY(server.start({"--poll-timeout", "1"}));
    for (const char* who : {"ann", "bob", "cat", "dan"})
        QCOMPARE(
            server.command({"user", "add", QString(who) + "@example.com", "password1"}).exitCode,
            0);
}

Device TestCloudSessions::signIn(CloudServerProcess& s, const QString& email, const QString& uuid)
{
    // Without a uuid every sign-in is a new session, as a script would do.
    const QJsonObject login = CloudClient(s.port()).login(email, "password1", uuid);
    return {login.value("token").toString(), login.value("user_id").toString(),
            QString(uuid).remove('{').remove('}').remove('-')};
}

bool TestCloudSessions::valid(CloudServerProcess& s, const Device& d)
{
    return CloudClient(s.port())
               .get("/api/get_user_info.php?" + d.auth())
               .json()
               .value("success")
               .toString() == "true";
}

void TestCloudSessions::oldestSessionEndsBeyondTheCap()
{
    // The default cap is 20 sessions per user.
    std::vector<Device> devices;
    for (int i = 0; i < 22; ++i) {
        devices.push_back(signIn(server, "ann@example.com", ""));
        QCOMPARE(devices.back().token.size(), 64);
    }
    // The two oldest ended, the newest twenty live.
    QVERIFY(!valid(server, devices[0]));
    QVERIFY(!valid(server, devices[1]));
    for (size_t i = 2; i < devices.size(); ++i)
        QVERIFY2(valid(server, devices[i]), qPrintable(QString::number(i)));
    // An ended session is told on its push channel.
    QCOMPARE(pushed(server.port(), devices[1]).value("logout").toString(), QString("1"));
    const CommandResult list = server.command({"user", "list"});
    QVERIFY2(list.out.contains(" 20 "), qPrintable(list.out));
}

void TestCloudSessions::clipboardIsStoredOnce()
{
    std::vector<Device> devices;
    for (int i = 0; i < 21; ++i)
        devices.push_back(signIn(server, "bob@example.com", ""));
    const qint64 before = databaseBytes(server.dataDir());
    const QByteArray text(1024 * 1024 - 16, 'x');
    CloudClient client(server.port());
    for (const char c : {'a', 'b'}) {
        QByteArray body = "clipboard=" + text;
        body[10] = c;
        QCOMPARE(client.post("/api/clipboard.php?action=set&" + devices.back().auth(), body)
                     .json()
                     .value("success")
                     .toString(),
                 QString("true"));
    }
    // Two texts of 1 MiB for 19 other devices: about 2 MiB, not 38.
    const qint64 grown = databaseBytes(server.dataDir()) - before;
    QVERIFY2(grown < 6 * 1024 * 1024, qPrintable(QString::number(grown)));
    // Another device gets the latest text once.
    const QString got = pushed(server.port(), devices[15]).value("SetClipboard").toString();
    QCOMPARE(got.size(), text.size());
    QCOMPARE(got.at(0), QChar('b'));
    QVERIFY(pushed(server.port(), devices[15]).isEmpty());
}

void TestCloudSessions::unusedSessionEnds()
{
    CloudServerProcess shortLived;
    QVERIFY(shortLived.start({"--session-idle", "4"}));
    QCOMPARE(shortLived.command({"user", "add", "ann@example.com", "password1"}).exitCode, 0);
    const Device used = signIn(shortLived, "ann@example.com", "{1}");
    const Device idle = signIn(shortLived, "ann@example.com", "{2}");
    // Time is the behaviour here: use renews one session, the other lapses.
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(1000);
        QVERIFY2(valid(shortLived, used), qPrintable(QString::number(i)));
    }
    QVERIFY(!valid(shortLived, idle));
    QCOMPARE(CloudClient(shortLived.port())
                 .post("/api/clipboard.php?action=set&" + idle.auth(), "clipboard=late")
                 .json()
                 .value("success")
                 .toString(),
             QString("false"));
}

void TestCloudSessions::pushedSignOutEndsSessions()
{
    const Device phone =
        signIn(server, "cat@example.com", "{c0ffee00-0000-0000-0000-000000000001}");
    const Device laptop =
        signIn(server, "cat@example.com", "{c0ffee00-0000-0000-0000-000000000002}");
    const Device tablet =
        signIn(server, "cat@example.com", "{c0ffee00-0000-0000-0000-000000000003}");
    const Device other =
        signIn(server, "dan@example.com", "{d0000000-0000-0000-0000-000000000001}");

    // One device by its token channel.
    QCOMPARE(server.command({"push", "zorvane" + phone.userId + phone.token, "--logout"}).exitCode,
             0);
    QVERIFY(!valid(server, phone));
    QVERIFY(valid(server, laptop));
    // One installation by its own channel.
    QCOMPARE(server.command({"push", "zorvane" + laptop.uuid, "--logout"}).exitCode, 0);
    QVERIFY(!valid(server, laptop));
    QVERIFY(valid(server, tablet));
    QCOMPARE(pushed(server.port(), laptop).value("logout").toString(), QString("1"));
    // Every device of a user.
    const Device second =
        signIn(server, "cat@example.com", "{c0ffee00-0000-0000-0000-000000000004}");
    QCOMPARE(server.command({"push", "--user", "cat@example.com", "--logout"}).exitCode, 0);
    QVERIFY(!valid(server, tablet));
    QVERIFY(!valid(server, second));
    QCOMPARE(pushed(server.port(), second).value("logout").toString(), QString("1"));
    QVERIFY(valid(server, other));
    // A message alone ends nothing.
    QCOMPARE(server.command({"push", "--user", "dan@example.com", "--message", "hi"}).exitCode, 0);
    QVERIFY(valid(server, other));
}

QTEST_GUILESS_MAIN(TestCloudSessions)
#include "tst_cloudsessions.moc"
