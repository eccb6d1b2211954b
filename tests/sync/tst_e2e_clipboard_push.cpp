// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the built program, as on two machines: each on its own X
// display with its own home, both signed in to one account on one
// zorvane-cloud. Text copied on one appears on the other unchanged and does
// not come back; the server signs both out and shows a message; the request
// log shows the channels each copy listens on.
#include "appcopy.h"
#include "cloudserverprocess.h"
#include "testenv.h"
#include "xvfbdisplay.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {
const QString email = QStringLiteral("ann@example.com");
const QString password = QStringLiteral("secret1");
const QString uuidA = QStringLiteral("{aaaaaaaa-0000-4000-8000-00000000000a}");
const QString uuidB = QStringLiteral("{bbbbbbbb-0000-4000-8000-00000000000b}");
const QString bareA = QStringLiteral("aaaaaaaa00004000800000000000000a");
const QString bareB = QStringLiteral("bbbbbbbb00004000800000000000000b");
} // namespace

class TestE2eClipboardPush : public QObject {
    Q_OBJECT
private:
    CloudServerProcess server;
    XvfbDisplay displayB;
    AppCopy* a = nullptr;
    AppCopy* b = nullptr;
    QString userId;
    int posted = 0; // texts copied on A that were to be sent

    QList<QJsonObject> log() const { return server.requests(); }
    int count(const QString& path) const { return server.requestCount(path); }
    // The identifiers of the polls in the log, in order.
    QStringList identifiers() const
    {
        QStringList out;
        for (const QJsonObject& e : log())
            if (e.value("path").toString() == "/push/")
                out << e.value("query").toString();
        return out;
    }

    void prepare(AppCopy& copy, const QString& uuid)
    {
        const QJsonObject answer = server.login(email, password, uuid);
        QCOMPARE(answer.value("success").toString(), QStringLiteral("true"));
        userId = answer.value("user_id").toString();
        copy.writeSignedIn(server.baseUrl(), uuid, answer);
    }

    // Copies text on A and waits until B's clipboard holds it and the
    // server has logged A's post (it logs a request once it has answered it,
    // which may be after B got the text).
    bool arrivesOnB(const QByteArray& text)
    {
        ++posted;
        return a->copyText(text) &&
               TestEnv::waitFor([&] { return b->clipboardBytes() == text; }, 10000) &&
               TestEnv::waitFor([&] { return count("/api/clipboard.php") >= posted; });
    }

    bool push(const QStringList& args)
    {
        return server.command(QStringList{"push"} + args).exitCode == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(server.start({"--poll-timeout", "120"}), qPrintable(server.error()));
        QCOMPARE(server.command({"user", "add", email, password}).exitCode, 0);
        QVERIFY(displayB.start());
        a = new AppCopy(TestEnv::root() + "/copy-a", qEnvironmentVariable("DISPLAY"));
        b = new AppCopy(TestEnv::root() + "/copy-b", displayB.name());
        prepare(*a, uuidA);
        prepare(*b, uuidB);
        QVERIFY(a->start());
        QVERIFY(b->start());
        QVERIFY(server.waitForParkedPolls(2, 20000));
    }

    void cleanupTestCase()
    {
        if (QTest::currentTestFailed()) {
            qWarning().noquote() << "A:" << a->log() << "\nB:" << b->log();
            for (const QJsonObject& e : log())
                qWarning().noquote() << QJsonDocument(e).toJson(QJsonDocument::Compact);
        }
        delete a;
        delete b;
    }

    void signedInCopiesNameTheirChannels()
    {
        const QRegularExpression form("^identifier=zorvaneregisterUser,zorvane(" + bareA + "|" +
                                      bareB + "),zorvane" + userId + "\\[redacted\\]&ncrnd=\\d+$");
        // A poll is logged when it is answered: copy once to have both.
        QVERIFY(arrivesOnB("first"));
        QVERIFY(TestEnv::waitFor([&] { return !identifiers().isEmpty(); }));
        for (const QString& id : identifiers())
            QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
    }

    void copiedTextArrivesUnchangedAndOnce()
    {
        const QList<QByteArray> texts = {"Tom & Jerry = friends", "%41 is not A", "1+1 = 2",
                                         "Grüße, 日本, ✓"};
        for (const QByteArray& text : texts)
            QVERIFY2(arrivesOnB(text), text.constData());
        // Had B sent any back, its post would be logged before the next
        // text reached it.
        QVERIFY(arrivesOnB("barrier"));
        QCOMPARE(count("/api/clipboard.php"), posted);
        // Nor did A's clipboard change back.
        QCOMPARE(a->clipboardBytes(), QByteArray("barrier"));
    }

    void anImageSendsNothing()
    {
        QVERIFY(a->copyData(QByteArray("\x89PNG\r\n\x1a\n", 8), "image/png"));
        QVERIFY(arrivesOnB("after the image"));
        QCOMPARE(count("/api/clipboard.php"), posted);
    }

    void watchingOffLeavesTheClipboard()
    {
        b->writeSettings({{"watch_clipboard", false}});
        const int polls = count("/push/");
        ++posted;
        QVERIFY(a->copyText("not for B"));
        // B's poll is answered with the text and B polls again.
        QVERIFY(TestEnv::waitFor([&] { return count("/push/") > polls; }, 10000));
        QVERIFY(server.waitForParkedPolls(2));
        QCOMPARE(b->clipboardBytes(), QByteArray("after the image"));
        b->writeSettings({{"watch_clipboard", true}});
    }

    void logoutSignsBothOut()
    {
        const int polls = identifiers().size();
        QVERIFY(push({"--user", email, "--logout"}));
        QVERIFY(TestEnv::waitFor(
            [&] {
                return a->setting("token").toString() == "0" &&
                       b->setting("token").toString() == "0";
            },
            10000));
        for (AppCopy* copy : {a, b}) {
            QCOMPARE(copy->setting("user_id").toString(), QStringLiteral("0"));
            QCOMPARE(copy->setting("is_auth").toString(), QStringLiteral("0"));
        }
        // The polls after it listen as signed out: answered by a broadcast.
        // Counted from when both copies are signed out and polling: a poll
        // of the test before may still have been on its way at the start.
        QVERIFY(server.waitForParkedPolls(2));
        QVERIFY(identifiers().size() >= polls + 2);
        const int signedOut = identifiers().size();
        QVERIFY(push({"zorvaneanonymousUser", "--tray", "to everyone signed out"}));
        QVERIFY(TestEnv::waitFor([&] { return identifiers().size() >= signedOut + 2; }, 10000));
        const QStringList later = identifiers().mid(signedOut);
        const QRegularExpression form("^identifier=zorvaneanonymousUser,zorvane(" + bareA + "|" +
                                      bareB + ")&ncrnd=\\d+$");
        for (const QString& id : later)
            QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
    }

    void messageShowsABox()
    {
        const auto titled = [] {
            QProcess p;
            p.start("xwininfo", {"-root", "-tree"});
            p.waitForFinished(5000);
            return p.readAllStandardOutput().count("\"Zorvane\"");
        };
        const int before = titled();
        QVERIFY(server.waitForParkedPolls(2));
        QVERIFY(push({"zorvane" + bareA, "--message", "<b>Plain</b> hello"}));
        // The box is a new window titled "Zorvane" on A's display.
        QVERIFY(TestEnv::waitFor([&] { return titled() > before; }, 10000));
    }
};

QTEST_MAIN(TestE2eClipboardPush)
#include "tst_e2e_clipboard_push.moc"
