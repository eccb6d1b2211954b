// SPDX-License-Identifier: GPL-3.0-or-later
// The push channel against a loopback recorder: the channel names it polls,
// the commands of an answer and their order, retries and the offline look
// after failed polls, and no flood from a server that answers at once.
#include "core/appsettings.h"
#include "core/dialogs.h"
#include "httprecorder.h"
#include "core/networkcontext.h"
#include "sync/pushchannel.h"
#include "testenv.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

namespace {
// Braced form as stored under Keys::uuid; the channel names use the bare form below, the same hex
// digits with braces and dashes dropped.
const QString uuid = QStringLiteral("{0a1b2c3d-4e5f-6789-abcd-ef0123456789}");
const QString bareUuid = QStringLiteral("0a1b2c3d4e5f6789abcdef0123456789");
} // namespace

class TestPushChannel : public QObject {
    Q_OBJECT
private:
    HttpRecorder* recorder = nullptr;
    // Filled by the requestReceived connection made once in initTestCase and emptied in init, so
    // entries count only this test's polls, measured from the clock restarted in init.
    QList<qint64> arrivals; // ms since the clock started, per poll
    QElapsedTimer clock;

    // isAuth is "1" only for a token that is neither empty nor "0": signIn("", "0") and
    // signIn("0", "0") both store "0", which the channel treats as signed out.
    void signIn(const QString& token, const QString& userId)
    {
        AppSettings::setValue(Keys::token, token);
        AppSettings::setValue(Keys::userId, userId);
        AppSettings::setValue(Keys::isAuth, token.isEmpty() || token == "0" ? "0" : "1");
    }

private slots:
    // The recorder, uuid and arrival hook stay for every test; each test's own PushChannel reads
    // the endpoints and uuid from AppSettings when it polls.
    void initTestCase()
    {
        recorder = new HttpRecorder(this);
        TestEnv::pointEndpointsAt(recorder->baseUrl());
        AppSettings::setValue(Keys::uuid, uuid);
        connect(recorder, &HttpRecorder::requestReceived, this,
                [this] { arrivals << clock.elapsed(); });
    }

    // Runs before each test: without clearing, requests and arrivals left by an earlier test would
    // be taken as this test's polls.
    void init()
    {
        recorder->clear();
        arrivals.clear();
        clock.start();
        recorder->setResponse({});
    }

    // Signed out, the poll names the anonymous channel and this installation; signed in, it names
    // the registered channel, the installation and one channel made of user id then token, e.g.
    // "42" + "9f86d081884c7d65" gives zorvane429f86d081884c7d65.
    void identifierNamesTheChannels_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("channels");
        QTest::newRow("signed out") << ""
                                    << "0"
                                    << "zorvaneanonymousUser,zorvane" + bareUuid;
        QTest::newRow("token 0") << "0"
                                 << "0"
                                 << "zorvaneanonymousUser,zorvane" + bareUuid;
        QTest::newRow("signed in")
            << "9f86d081884c7d65"
            << "42"
            << "zorvaneregisterUser,zorvane" + bareUuid + ",zorvane429f86d081884c7d65";
        // A stored value cannot add query parameters of its own.
        QTest::newRow("odd user id")
            << "ab"
            << "7&x=1#"
            << "zorvaneregisterUser,zorvane" + bareUuid + ",zorvane7%26x%3D1%23ab";
    }
    void identifierNamesTheChannels()
    {
        QFETCH(QString, token);
        QFETCH(QString, userId);
        QFETCH(QString, channels);
        signIn(token, userId);
        // The sixth field is the delay: the poll is held 5000 ms, so it is still open when the
        // test checks isPolling and the request count.
        recorder->setResponse({200, "text/html", "", false, -1, 5000});
        NetworkContext network;
        PushChannel channel(&network);
        channel.connectToRpl();
        // A second call while a poll is open must not start another; the count of 1 checked at the
        // end proves it.
        channel.connectToRpl(); // one poll at a time
        QVERIFY(recorder->waitForRequests(1));
        const QRegularExpression form(
            "^/push/\\?identifier=" + QRegularExpression::escape(channels) + "&ncrnd=(\\d+)$");
        const auto m = form.match(QString::fromUtf8(recorder->requests().first().target));
        QVERIFY2(m.hasMatch(), recorder->requests().first().target.constData());
        // ncrnd must fit a signed 32-bit integer, i.e. be below 2^31.
        QVERIFY(m.captured(1).toLongLong() < 2147483648LL);
        QVERIFY(channel.isPolling());
        QCOMPARE(recorder->requests().size(), 1);
    }

    // The answer lists logout first, yet the expected order puts MessageBox first and logout last,
    // and the second object's MessageBox must never show.
    void commandsRunInOrderFromTheFirstObjectOnly()
    {
        signIn("9f86d081884c7d65", "42");
        // The recorder asks twice per request; the answer given is the one
        // asked once the request is in its list.
        recorder->setHandler([this](const HttpRecorder::Request&) {
            // Counting the requests includes the one being answered, so 1 means the first poll;
            // every later poll is held 5000 ms and carries nothing.
            const int polls = recorder->requests().size();
            HttpRecorder::Response r;
            r.contentType = "application/json";
            if (polls == 1)
                r.body = R"([{"data":{"logout":"1","trayIconMessage":"Tray text",)"
                         R"("SetClipboard":"a&b=%41+\u0000z","MessageBox":"<b>Hi</b> & bye"}},)"
                         R"({"data":{"MessageBox":"second object"}}])";
            else
                r = {200, "text/plain", "", false, -1, 5000};
            return r;
        });
        NetworkContext network;
        PushChannel channel(&network);
        QStringList done;
        // Starts true so that only a box shown while no poll is open turns it false.
        bool pollOpenDuringBox = true;
        QList<DialogRequest> boxes;
        // The responder stands in for the real dialog and answers Ok at once, so the test never
        // blocks on a modal box.
        Dialogs::setResponder([&](const DialogRequest& r) {
            boxes << r;
            done << "MessageBox";
            pollOpenDuringBox = channel.isPolling();
            return QVariant(int(QMessageBox::Ok));
        });
        QString clipboardText;
        connect(&channel, &PushChannel::clipboardTextReceived, this, [&](const QString& t) {
            done << "SetClipboard";
            clipboardText = t;
        });
        QString trayText;
        connect(&channel, &PushChannel::trayMessageReceived, this, [&](const QString& t) {
            done << "trayIconMessage";
            trayText = t;
        });
        connect(&channel, &PushChannel::loggedOut, this, [&] { done << "logout"; });
        channel.connectToRpl();
        // A second request means the first answer was fully handled, since the next poll opens
        // only afterwards.
        QVERIFY(recorder->waitForRequests(2));
        // Cleared so later tests get no recorded boxes from this responder.
        Dialogs::setResponder(nullptr);

        QCOMPARE(done, QStringList({"MessageBox", "SetClipboard", "trayIconMessage", "logout"}));
        QVERIFY(!pollOpenDuringBox);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("<b>Hi</b> & bye"));
        // Plain text: the <b> tags reach the user as written, not as markup.
        QCOMPARE(boxes[0].format, Qt::PlainText);
        QCOMPARE(boxes[0].title, QStringLiteral("Zorvane"));
        QCOMPARE(clipboardText, QStringLiteral("a&b=%41+") + QChar(0) + "z");
        QCOMPARE(trayText, QStringLiteral("Tray text"));
        // logout stores "0" in all three keys, which is why the second poll already names the
        // anonymous channel.
        QCOMPARE(AppSettings::text(Keys::token), QStringLiteral("0"));
        QCOMPARE(AppSettings::text(Keys::userId), QStringLiteral("0"));
        QCOMPARE(AppSettings::text(Keys::isAuth), QStringLiteral("0"));
        // The next poll already listens as signed out.
        QVERIFY(recorder->requests().at(1).target.startsWith(
            "/push/?identifier=zorvaneanonymousUser,zorvane" + bareUuid.toLatin1() + "&ncrnd="));
        // Cleared so the next test's poll gets the default response again.
        recorder->setHandler(nullptr);
    }

    // A hostile server's huge message is cut before anything lays it out,
    // and the box that shows it fits the screen.
    void hugeMessageBoxIsCut_data()
    {
        // Three shapes of oversized text: one 1 MiB line (1 << 20 = 1048576 characters), many
        // short lines, and many spaced words.
        QTest::addColumn<QString>("text");
        QTest::newRow("1 MiB in one line") << QString(1 << 20, QLatin1Char('W'));
        QString lines;
        for (int i = 0; i < 200000; ++i)
            lines += QStringLiteral("line %1\n").arg(i);
        QTest::newRow("200,000 lines") << lines;
        QString words;
        while (words.size() < 300000)
            words += QStringLiteral("word and more words ");
        QTest::newRow("long words text") << words;
    }
    // The shown text must be at most 4000 characters with fewer than 100 line breaks, end in an
    // ellipsis (U+2026) and keep the first 50 characters unchanged.
    void hugeMessageBoxIsCut()
    {
        QFETCH(QString, text);
        QJsonObject data{{"MessageBox", text}};
        const QByteArray body =
            QJsonDocument(QJsonArray{QJsonObject{{"data", data}}}).toJson(QJsonDocument::Compact);
        recorder->setHandler([this, body](const HttpRecorder::Request&) {
            HttpRecorder::Response r;
            // Only the first poll carries the message; later polls are held 5000 ms.
            if (recorder->requests().size() == 1)
                r.body = body;
            else
                r = {200, "text/plain", "", false, -1, 5000};
            return r;
        });
        NetworkContext network;
        PushChannel channel(&network);
        QList<DialogRequest> boxes;
        Dialogs::setResponder([&](const DialogRequest& r) {
            boxes << r;
            return QVariant(int(QMessageBox::Ok));
        });
        channel.connectToRpl();
        QVERIFY(recorder->waitForRequests(2));
        Dialogs::setResponder(nullptr);
        recorder->setHandler(nullptr);

        QCOMPARE(boxes.size(), 1);
        const QString shown = boxes.first().text;
        QVERIFY2(shown.size() <= 4000, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.count(QLatin1Char('\n')) < 100);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QCOMPARE(shown.left(50), text.left(50));

        // The box is built through Dialogs::messageBox, as the channel shows its boxes; unique_ptr
        // deletes it when the test returns.
        std::unique_ptr<QMessageBox> box(Dialogs::messageBox(
            nullptr, QMessageBox::Information, "Zorvane", shown, QMessageBox::Ok, Qt::PlainText));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = box->frameGeometry();
        // The whole frame, title bar included, must lie within the screen's available area; the
        // failure text gives frame, screen and text sizes.
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6, text %7")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())
                                                        .arg(screen.width())
                                                        .arg(screen.height())
                                                        .arg(box->text().size())));
    }

    // Each row must yield no commands: nothing, non-JSON, a top-level object instead of an array,
    // an element without data, an empty member value, and valid JSON after a leading NUL byte.
    void answersThatCarryNothingChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not json") << QByteArray("<html>proxy</html>");
        QTest::newRow("object") << QByteArray(R"({"data":{"logout":"1"}})");
        QTest::newRow("no data") << QByteArray(R"([{"logout":"1"}])");
        QTest::newRow("empty member") << QByteArray(R"([{"data":{"logout":""}}])");
        QTest::newRow("after NUL") << QByteArray("\0[{\"data\":{\"logout\":\"1\"}}]", 27);
    }
    void answersThatCarryNothingChangeNothing()
    {
        QFETCH(QByteArray, body);
        // parseAnswer is static, so these rows need no channel or network.
        QVERIFY(PushChannel::parseAnswer(body).isEmpty());
    }

    // Two failing polls (503, then 404) and then a working server holding its poll 1500 ms; the
    // channel must report offline once, retry after retryMs and report online again when a poll
    // succeeds.
    void failedPollsRetryEveryThreeSecondsOffline()
    {
        signIn("", "0");
        // The recorder asks twice per request; the answer given is the one
        // asked once the request is in its list.
        recorder->setHandler([this](const HttpRecorder::Request&) {
            const int polls = recorder->requests().size();
            // The delay of 0 answers at once; only the third and later polls are held.
            HttpRecorder::Response r{200, "text/plain", "", false, -1, 0};
            // A server that cannot serve (one that is away: the tray test).
            if (polls <= 2)
                r.status = polls == 1 ? 503 : 404;
            else
                r.delayMs = 1500; // back: a held poll
            return r;
        });
        NetworkContext network;
        QSignalSpy reach(&network, &NetworkContext::accessibilityChanged);
        PushChannel channel(&network);
        channel.connectToRpl();
        // The first failed poll alone turns the network context offline.
        QVERIFY(TestEnv::waitFor([&] { return reach.size() == 1; }));
        QCOMPARE(reach.at(0).at(0).toBool(), false);
        QCOMPARE(channel.nextDelayMs(), PushChannel::retryMs);
        QVERIFY(recorder->waitForRequests(3, 10000));
        // Timers of this length may fire up to 5 % early.
        QVERIFY(arrivals[1] - arrivals[0] >= 2800);
        QVERIFY(arrivals[2] - arrivals[1] >= 2800);
        // The 404 after the 503 must not emit a second offline change.
        QCOMPARE(reach.size(), 1); // still offline after the 404
        // The third poll succeeds after its 1500 ms hold, which flips the context back online and
        // clears the retry delay.
        QVERIFY(TestEnv::waitFor([&] { return reach.size() == 2; }, 5000));
        QCOMPARE(reach.at(1).at(0).toBool(), true);
        QCOMPARE(channel.nextDelayMs(), 0);
        recorder->setHandler(nullptr);
    }

    void instantEmptyAnswersBackOff()
    {
        signIn("", "0");
        // A poll of an earlier test still on its way (a retry in flight on a
        // slow machine) must not count: this channel's polls name an
        // installation of their own.
        const QByteArray marker = "0badc0de";
        AppSettings::setValue(Keys::uuid, "{0badc0de-0000-0000-0000-000000000001}");
        // Counts only requests naming this test's installation; the handler sees the current
        // request already counted, so 5 means the fifth own poll.
        const auto ours = [this, marker] {
            int count = 0;
            for (const HttpRecorder::Request& r : recorder->requests())
                count += r.target.contains(marker) ? 1 : 0;
            return count;
        };
        QList<qint64> mine;
        // Records arrival times of own polls alone; disconnected once seven have come.
        const auto watching = connect(recorder, &HttpRecorder::requestReceived, this,
                                      [&](const HttpRecorder::Request& r) {
                                          if (r.target.contains(marker))
                                              mine << clock.elapsed();
                                      });
        // The recorder asks twice per request; the answer given is the one
        // asked once the request is in its list.
        recorder->setHandler([ours](const HttpRecorder::Request&) {
            HttpRecorder::Response r{200, "text/plain", "", false, -1, 0};
            // The fifth poll is held as a working server holds it.
            if (ours() == 5)
                r.delayMs = 1200;
            return r;
        });
        NetworkContext network;
        PushChannel channel(&network);
        channel.connectToRpl();
        // Seven polls give the six gaps checked below.
        QVERIFY(TestEnv::waitFor([&] { return mine.size() >= 7; }, 15000));
        disconnect(watching);
        // Restores the installation used by the other tests.
        AppSettings::setValue(Keys::uuid, uuid);
        QList<qint64> gaps;
        for (int i = 1; i < mine.size(); ++i)
            gaps << mine[i] - mine[i - 1];
        // Gap list such as "12 8 1003 2004 1210 9", shown on any failure.
        const QString shown = [&] {
            QStringList s;
            for (qint64 g : gaps)
                s << QString::number(g);
            return s.join(' ');
        }();
        // Reopened at once twice, then 1 s and 2 s apart.
        QVERIFY2(gaps[0] < 900 && gaps[1] < 900, qPrintable(shown));
        // Trace: polls 1 and 2 are answered empty at once, so polls 2 and 3 open at once; poll 3's
        // instant answer delays poll 4 by 1 s, and poll 4's delays poll 5 by 2 s.
        QVERIFY2(gaps[2] >= 900 && gaps[3] >= 1800, qPrintable(shown));
        // The held poll resets the count: the next ones come at once again.
        QVERIFY2(gaps[4] >= 1150 && gaps[4] < 1900, qPrintable(shown));
        // Poll 5 is held 1200 ms, so poll 6 follows it by about 1200 ms; that answer resets the
        // back-off, and poll 7 opens at once after poll 6's instant answer.
        QVERIFY2(gaps[5] < 900, qPrintable(shown));
        recorder->setHandler(nullptr);
    }
};

QTEST_MAIN(TestPushChannel)
#include "tst_pushchannel.moc"
