// SPDX-License-Identifier: GPL-3.0-or-later
// The long-poll push channel: timeout, queued commands and their order,
// wake-up on delivery, clipboard fan-out to a user's other devices,
// broadcast channels, sign-out of removed users and many waiting clients.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <future>
#include <thread>

namespace {

// One long-poll answer: the HTTP status, the raw body and the wall time in milliseconds. The timer
// runs around the whole request, so a held poll can be told apart from an immediate answer.
struct PollResult {
    int status = 0;
    QByteArray body;
    qint64 ms = 0;
};

// These are the seconds the server holds an empty poll. The value is passed to the server in
// initTestCase, and timeoutAnswersEmpty builds its time window from it: with 2 s, the window runs
// from 1800 ms up to but not including 4000 ms.
const int kPollTimeout = 2;

PollResult poll(int port, const QString& identifier)
{
    // Each call opens its own client, so several polls can run side by side on separate threads.
    // The timer starts before the request, so connection setup counts in ms.
    CloudClient client(port);
    QElapsedTimer timer;
    timer.start();
    const HttpReply reply = client.get("/push/?identifier=" + identifier + "&ncrnd=12345");
    return {reply.status, reply.body, timer.elapsed()};
}

std::future<PollResult> pollLater(int port, const QString& identifier)
{
    // std::launch::async forces a new thread, so the poll is already in flight when the caller
    // goes on. [=] copies the port and the identifier, so the caller's string may go away. The
    // future's get() blocks until the poll returns.
    return std::async(std::launch::async, [=] { return poll(port, identifier); });
}

// The "data" object of an answer, or an empty object.
QJsonObject data(const QByteArray& body)
{
    // Each step yields an empty value on a miss, so a timed-out poll's empty body gives an empty
    // object rather than an error. Only the first element of the array is read.
    return QJsonDocument::fromJson(body).array().at(0).toObject().value("data").toObject();
}

// This is what a sign-in returns (token and user id), plus the bare uuid the device signed in
// with.
struct Device {
    QString token, userId, uuid;
    // The channels a signed-in app listens on.
    QString identifier() const
    {
        // These are three comma-separated channels: a fixed one, one named by the uuid, and one
        // made of the userId with the token appended and no separator between them.
        return "zorvaneregisterUser,zorvane" + uuid + ",zorvane" + userId + token;
    }
};

} // namespace

// Qt Test runs the private slots in declaration order against the one shared server. The three
// accounts added in initTestCase serve every test that signs in.
class TestCloudPush : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void timeoutAnswersEmpty();
    void queuedCommandsKeepTheirOrder();
    void deliveryWakesAWaitingPoll();
    void clipboardGoesToTheOtherDevices();
    void broadcastReachesEachClientOnce();
    void removedUserIsSignedOut();
    void manyWaitingClientsLeaveRoom();

private:
    Device signIn(const QString& email, const QString& password, const QString& uuid);
    // This server is started once in initTestCase, and every test talks to it except
    // manyWaitingClientsLeaveRoom.
    CloudServerProcess server;
};

void TestCloudPush::initTestCase()
{
    // The short poll timeout makes empty polls return after about 2 s, which keeps the tests fast.
    // Each account gets the same password.
    QVERIFY(server.start({"--poll-timeout", QString::number(kPollTimeout)}));
    for (const char* who : {"ann", "dan", "eve"})
        QCOMPARE(
            server.command({"user", "add", QString(who) + "@example.com", "password1"}).exitCode,
            0);
}

Device TestCloudPush::signIn(const QString& email, const QString& password, const QString& uuid)
{
    CloudClient client(server.port());
    // Login gets the uuid wrapped in braces, while the Device keeps it bare, because identifier()
    // builds a channel from the bare form.
    const QJsonObject login = client.login(email, password, "{" + uuid + "}");
    return {login.value("token").toString(), login.value("user_id").toString(), uuid};
}

void TestCloudPush::timeoutAnswersEmpty()
{
    // No test pushes to this channel, so nothing is queued and the server must hold the poll until
    // its timeout.
    const PollResult r = poll(server.port(), "zorvaneanonymousUser,zorvane" + QString(32, '1'));
    QCOMPARE(r.status, 200);
    QVERIFY(r.body.isEmpty());
    QVERIFY2(r.ms >= kPollTimeout * 1000 - 200 && r.ms < kPollTimeout * 1000 + 2000,
             qPrintable(QString::number(r.ms)));
}

// Three commands are queued on one channel before anyone listens.
void TestCloudPush::queuedCommandsKeepTheirOrder()
{
    const QString channel = "zorvane" + QString(32, '2');
    // The second text carries & and < >, which must come back verbatim in the JSON.
    for (const char* text : {"first", "second & <third>"})
        QCOMPARE(server.command({"push", channel, "--message", text}).exitCode, 0);
    QCOMPARE(server.command({"push", channel, "--tray", "tray text"}).exitCode, 0);

    const QString identifier = "zorvaneanonymousUser," + channel;
    // Each poll takes exactly one queued command, in the order they were pushed: the first
    // message, the second message, the tray text, then nothing.
    const PollResult a = poll(server.port(), identifier);
    // The raw bytes are compared, which pins the exact shape: a one-element array wrapping a data
    // object.
    QCOMPARE(a.body, QByteArray("[{\"data\":{\"MessageBox\":\"first\"}}]"));
    QVERIFY2(a.ms < 1500, qPrintable(QString::number(a.ms))); // not held: it was waiting
    QCOMPARE(data(poll(server.port(), identifier).body).value("MessageBox").toString(),
             QString("second & <third>"));
    QCOMPARE(data(poll(server.port(), identifier).body).value("trayIconMessage").toString(),
             QString("tray text"));
    // The queue is now empty, so this poll is held for the full timeout and answers with no body.
    QVERIFY(poll(server.port(), identifier).body.isEmpty());
}

void TestCloudPush::deliveryWakesAWaitingPoll()
{
    const QString channel = "zorvane" + QString(32, '3');
    auto waiting = pollLater(server.port(), channel);
    // This waits until the server is holding the poll, so the push below reaches a waiting request
    // instead of the queue.
    QVERIFY(server.waitForParkedPolls(1));
    QCOMPARE(server.command({"push", channel, "--clipboard", "from the operator"}).exitCode, 0);
    const PollResult r = waiting.get();
    // Answered by this very poll, so before its timeout.
    QCOMPARE(data(r.body).value("SetClipboard").toString(), QString("from the operator"));
}

void TestCloudPush::clipboardGoesToTheOtherDevices()
{
    const Device sender = signIn("ann@example.com", "password1", "aaaaaaaa");
    const Device laptop = signIn("ann@example.com", "password1", "bbbbbbbb");
    const Device desktop = signIn("ann@example.com", "password1", "cccccccc");
    // Ann signs in on three installations with distinct uuids; dan is a different user.
    const Device stranger = signIn("dan@example.com", "password1", "dddddddd");

    auto laptopPoll = pollLater(server.port(), laptop.identifier());
    auto strangerPoll = pollLater(server.port(), stranger.identifier());
    auto senderPoll = pollLater(server.port(), sender.identifier());
    // Three polls are held; the desktop is deliberately not polling at this moment.
    QVERIFY(server.waitForParkedPolls(3));

    // The app's body: the text itself after "clipboard=", unencoded.
    const QString text = QString::fromUtf8("a&b=c 100% Grüße");
    CloudClient client(server.port());
    // Any splitting on & or = or percent-decoding of the body would corrupt this text's &, =, %
    // and non-ASCII letters.
    const HttpReply set = client.post("/api/clipboard.php?action=set&token=" + sender.token +
                                          "&user_id=" + sender.userId,
                                      "clipboard=" + text.toUtf8());
    // success is compared as the string "true", not as a JSON boolean.
    QCOMPARE(set.json().value("success").toString(), QString("true"));

    // The laptop's poll was held, so the push answers it.
    const PollResult got = laptopPoll.get();
    QCOMPARE(data(got.body).value("SetClipboard").toString(), text);
    // The desktop was not listening at that moment: it finds the text waiting.
    QCOMPARE(data(poll(server.port(), desktop.identifier()).body).value("SetClipboard").toString(),
             text);
    // The sender's own held poll gets nothing and runs to its timeout; only the user's other
    // devices receive the text.
    QVERIFY(senderPoll.get().body.isEmpty());
    QVERIFY(strangerPoll.get().body.isEmpty());
    // Nothing is queued for the sender either.
    QVERIFY(poll(server.port(), sender.identifier()).body.isEmpty());

    const QJsonObject stored = client
                                   .get("/api/clipboard.php?action=get&token=" + laptop.token +
                                        "&user_id=" + laptop.userId)
                                   .json();
    // A session of the same user reads back the stored text, byte for byte.
    QCOMPARE(stored.value("clipboard").toString(), text);

    // Signed out: refused, nothing pushed.
    QCOMPARE(client.post("/api/clipboard.php?action=set&token=0&user_id=0", "clipboard=x")
                 .json()
                 .value("success")
                 .toString(),
             QString("false"));
}

void TestCloudPush::broadcastReachesEachClientOnce()
{
    // A tray text goes to the shared anonymous channel before any client listens.
    QCOMPARE(server.command({"push", "zorvaneanonymousUser", "--tray", "to everybody"}).exitCode,
             0);
    const QString x = "zorvaneanonymousUser,zorvane" + QString(32, 'a');
    const QString y = "zorvaneanonymousUser,zorvane" + QString(32, 'b');
    QCOMPARE(data(poll(server.port(), x).body).value("trayIconMessage").toString(),
             QString("to everybody"));
    QCOMPARE(data(poll(server.port(), y).body).value("trayIconMessage").toString(),
             QString("to everybody"));
    // Each installation receives the broadcast once: x gets nothing more, although y also took its
    // copy.
    QVERIFY(poll(server.port(), x).body.isEmpty());
}

void TestCloudPush::removedUserIsSignedOut()
{
    const Device eve = signIn("eve@example.com", "password1", "eeeeeeee");
    auto waiting = pollLater(server.port(), eve.identifier());
    QVERIFY(server.waitForParkedPolls(1));
    const CommandResult removed = server.command({"user", "remove", "eve@example.com"});
    QCOMPARE(removed.exitCode, 0);
    // The user's removal pushes logout = "1" to the poll that is already waiting.
    QCOMPARE(data(waiting.get().body).value("logout").toString(), QString("1"));
    CloudClient client(server.port());
    QCOMPARE(client.get("/api/get_user_info.php?token=" + eve.token + "&user_id=" + eve.userId)
                 .json()
                 .value("success")
                 .toString(),
             QString("false"));

    // By user: every signed-in device of the user.
    const Device dan = signIn("dan@example.com", "password1", "d2d2d2d2");
    // --user addresses every signed-in device of dan. No poll was waiting, so the message waits in
    // the queue.
    QCOMPARE(server.command({"push", "--user", "dan@example.com", "--message", "hi dan"}).exitCode,
             0);
    QCOMPARE(data(poll(server.port(), dan.identifier()).body).value("MessageBox").toString(),
             QString("hi dan"));
}

void TestCloudPush::manyWaitingClientsLeaveRoom()
{
    // Polls held far longer than the test needs; stopping the server ends them.
    CloudServerProcess busy;
    // A separate server with a 60 s timeout keeps every poll held for the whole test.
    QVERIFY(busy.start({"--poll-timeout", "60"}));
    std::vector<std::future<PollResult>> polls;
    // This makes 150 distinct channels, each number padded on the left with '9' to 32 characters;
    // for example, i = 42 gives thirty 9s followed by "42".
    for (int i = 0; i < 150; ++i)
        polls.push_back(
            pollLater(busy.port(), "zorvane" + QString::number(i).rightJustified(32, '9')));
    // All 150 polls must be held before the timing starts.
    QVERIFY(busy.waitForParkedPolls(150));
    QElapsedTimer timer;
    timer.start();
    CloudClient client(busy.port());
    QCOMPARE(
        client.upload("while waiting", "w.txt", "text/plain").json().value("success").toString(),
        QString("true"));
    QCOMPARE(client.get("/en/faq/").status, 200);
    // With 150 polls held, both the upload and the page request must still be answered within 10 s
    // in total.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    for (auto& p : polls)
        QCOMPARE(p.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    busy.stop();
    for (auto& p : polls) {
        const PollResult r = p.get();
        // Each held poll must be answered with 200 and an empty body, not cut off.
        QCOMPARE(r.status, 200);
        QVERIFY(r.body.isEmpty());
    }
}

// This generates main() without a GUI application object and runs every private slot.
QTEST_GUILESS_MAIN(TestCloudPush)
#include "tst_cloudpush.moc"
