// SPDX-License-Identifier: GPL-3.0-or-later
// Web pages, the analytics collector with its summary, and the request log
// with its redaction of secrets.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

#include <thread>

class TestCloudSite : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pages_data();
    void pages();
    void notFound();
    void analyticsHitsAndSummary();
    void noAnalyticsRecordsNoHit();
    void requestLogRedactsSecrets();
    void publicUrlAndDefaultDataDir();
    void stopsCleanlyOnSignal();
    void stopsOnASignalRightAfterStartUp();

private:
    QList<QJsonObject> logLines() const;
    CloudServerProcess server;
};

void TestCloudSite::initTestCase()
{
    QVERIFY(server.start({"--poll-timeout", "1"}));
    QCOMPARE(server.command({"user", "add", "ann@example.com", "password1"}).exitCode, 0);
}

QList<QJsonObject> TestCloudSite::logLines() const
{
    QFile f(server.dataDir() + "/requests.log");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QJsonObject> lines;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    return lines;
}

void TestCloudSite::pages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("mustContain");
    QTest::newRow("faq anchor") << "/en/faq/"
                                << "en"
                                << "id=\"watch_clipboard\"";
    QTest::newRow("faq without prefix") << "/faq/"
                                        << "en"
                                        << "id=\"watch_clipboard\"";
    QTest::newRow("faq german") << "/de/faq/"
                                << "de"
                                << "Watch clipboard";
    QTest::newRow("home") << "/"
                          << "en"
                          << "self-hosted";
    QTest::newRow("download") << "/de/download/"
                              << "de"
                              << "No version";
    QTest::newRow("code page without code") << "/users/ulogin/1/"
                                            << "en"
                                            << "no sign-in code";
}

void TestCloudSite::pages()
{
    QFETCH(QString, path);
    QFETCH(QString, lang);
    QFETCH(QString, mustContain);
    CloudClient client(server.port());
    const HttpReply page = client.get(path);
    QCOMPARE(page.status, 200);
    QVERIFY(page.header("Content-Type").startsWith("text/html"));
    QVERIFY(page.header("Content-Security-Policy").contains("default-src 'none'"));
    QVERIFY(page.body.contains(("<html lang=\"" + lang + "\"").toUtf8()));
    QVERIFY2(page.body.contains(mustContain.toUtf8()), page.body.constData());
}

void TestCloudSite::notFound()
{
    CloudClient client(server.port());
    const HttpReply page = client.get("/no/such/page");
    QCOMPARE(page.status, 404);
    QVERIFY(page.header("Content-Type").startsWith("text/html"));
    const HttpReply api = client.get("/api/nothing.php");
    QCOMPARE(api.status, 404);
    QCOMPARE(api.json().value("success").toString(), QString("false"));
    const HttpReply post = client.post("/api/nothing.php", QByteArray(5000, 'x'));
    QCOMPARE(post.status, 404);
    QCOMPARE(post.json().value("success").toString(), QString("false"));
    QCOMPARE(client.get("/f/0123456789abcdef01234567/x.txt").status, 404);
}

void TestCloudSite::analyticsHitsAndSummary()
{
    CloudClient client(server.port());
    const QByteArray base =
        "v=1&t=screenview&tid=UA-12345678-1&cid={2f1c4d1e-0000-4000-8000-000000000001}"
        "&dp=Zorvane Desktop on Debian GNU/Linux 12 (bookworm) (x86_64)"
        "&cd=Zorvane Desktop on Debian GNU/Linux 12 (bookworm) (x86_64)&ul=en_US&sr=1920x1080"
        "&an=Zorvane&av=203";
    QCOMPARE(client.post("/collect", base).status, 200);
    QCOMPARE(client.post("/collect", base + "&t=event&ec=EditorButtons&ea=Upload").status, 200);
    // The body ends at its first NUL byte.
    QCOMPARE(client
                 .post("/collect",
                       base + "&t=event&ec=CaptureAction&ea=shortcutActivated&el=regionCapture" +
                           QByteArray("\0&ec=Hidden", 11))
                 .status,
             200);
    QCOMPARE(client.post("/collect", QByteArray(70 * 1024, 'x')).status, 413);

    const CommandResult summary = server.command({"hits"});
    QCOMPARE(summary.exitCode, 0);
    QVERIFY2(summary.out.contains("hits: 3"), qPrintable(summary.out));
    QVERIFY(summary.out.contains("clients: 1"));
    QVERIFY(summary.out.contains("EditorButtons / Upload"));
    QVERIFY(summary.out.contains("CaptureAction / shortcutActivated / regionCapture"));
    QVERIFY(!summary.out.contains("Hidden"));
    QVERIFY(summary.out.contains("Debian GNU/Linux 12 (bookworm) (x86_64)"));
    const CommandResult last = server.command({"hits", "--last", "1"});
    QVERIFY(last.out.contains("&t=event&ec=CaptureAction"));
}

// The operator's switch: hits are still answered (the app sees the cloud
// as reachable), but none is kept.
void TestCloudSite::noAnalyticsRecordsNoHit()
{
    CloudServerProcess quiet;
    QVERIFY(quiet.start({"--no-analytics"}));
    CloudClient client(quiet.port());
    QCOMPARE(client.post("/collect", "v=1&t=screenview&cid={x}&an=Zorvane").status, 200);
    QCOMPARE(client.get("/collect?v=1&t=event&ec=EditorButtons&ea=Upload").status, 200);
    const CommandResult summary = quiet.command({"hits"});
    QCOMPARE(summary.exitCode, 0);
    QVERIFY2(summary.out.contains("No hits yet."), qPrintable(summary.out));
}

void TestCloudSite::requestLogRedactsSecrets()
{
    CloudClient client(server.port());
    const QString digest = CloudClient::clientDigest("ann@example.com", "password1");
    const QJsonObject login = client.login("ann@example.com", "password1", "{log-test}");
    const QString token = login.value("token").toString();
    const QString userId = login.value("user_id").toString();
    QCOMPARE(client.get("/api/get_user_info.php?token=" + token + "&user_id=" + userId + "&lang=en")
                 .status,
             200);
    QCOMPARE(client
                 .get("/push/?identifier=zorvaneregisterUser,zorvane" + QString(32, '7') +
                      ",zorvane" + userId + token + "&ncrnd=42")
                 .status,
             200);
    // Forms the server accepts for a token channel: padded with blanks, the
    // key percent-encoded. Each is redacted as the poll reads it.
    for (const QString& variant :
         {"identifier=%20zorvane" + userId + token, "identifier=zorvane" + userId + token + "%09",
          "identif%69er=zorvane" + userId + token, "Identifier=%20zorvane" + userId + token})
        QCOMPARE(client.get("/push/?" + variant + "&ncrnd=43").status, 200);
    QCOMPARE(client.get("/api/check_code.php?code=SECRETCD&lang=en").status, 200);
    QCOMPARE(
        client
            .post("/api/clipboard.php?action=set&token=" + token + "&user_id=" + userId,
                  "clipboard=hello", "application/x-www-form-urlencoded",
                  {{"Authorization", "Bearer abc123secret"}, {"Cookie", "session=cookiesecret"}})
            .status,
        200);
    const QByteArray body = CloudClient::appBody("12345", "five.txt", "text/plain");
    QCOMPARE(
        client.upload("12345", "five.txt", "text/plain", "token=" + token + "&user_id=" + userId)
            .status,
        200);

    // A request is logged just after its answer went out.
    // A request is logged once its answer went out, so lines of requests
    // that end close together may come in either order.
    auto logged = [this](const QString& path) {
        for (const QJsonObject& line : logLines())
            if (line.value("path").toString() == path)
                return true;
        return false;
    };
    QTRY_VERIFY(logged("/push/") && logged("/api/clipboard.php") && logged("/api/upload.php"));
    QFile raw(server.dataDir() + "/requests.log");
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray all = raw.readAll();
    for (const QString& secret :
         {token, digest, QString("SECRETCD"), QString("abc123secret"), QString("cookiesecret")})
        QVERIFY2(!all.contains(secret.toLatin1()), qPrintable(secret));

    const QList<QJsonObject> lines = logLines();
    QVERIFY(lines.size() >= 6);
    bool sawPush = false, sawUpload = false, sawClipboard = false;
    for (const QJsonObject& line : lines) {
        for (const char* key : {"time", "method", "path", "query", "headers", "body_size"})
            QVERIFY2(line.contains(key), key);
        const QString path = line.value("path").toString();
        const QString query = line.value("query").toString();
        if (path == "/push/") {
            sawPush = true;
            QVERIFY(query.contains("zorvane" + userId + "[redacted]"));
            if (query.contains("ncrnd=42"))
                QVERIFY(query.contains("zorvane" + QString(32, '7')));
        }
        if (path == "/api/upload.php") {
            sawUpload = true;
            QCOMPARE(line.value("body_size").toInt(), body.size());
            QCOMPARE(line.value("file").toObject().value("name").toString(), QString("five.txt"));
            QVERIFY(query.contains("token=[redacted]"));
        }
        if (path == "/api/clipboard.php") {
            sawClipboard = true;
            const QJsonObject headers = line.value("headers").toObject();
            QCOMPARE(headers.value("Authorization").toString(), QString("[redacted]"));
            QCOMPARE(headers.value("Cookie").toString(), QString("[redacted]"));
            QCOMPARE(line.value("method").toString(), QString("POST"));
        }
        if (path == "/api/login.php")
            QVERIFY(query.contains("pass=[redacted]") && query.contains("email=ann%40example.com"));
    }
    QVERIFY(sawPush && sawUpload && sawClipboard);
}

void TestCloudSite::publicUrlAndDefaultDataDir()
{
    // Links are built on --public-url (for a server behind a proxy).
    CloudServerProcess proxied;
    QVERIFY(proxied.start({"--public-url", "https://files.example.com/zc"}));
    CloudClient client(proxied.port());
    const QJsonObject reply = client.upload("x", "x.txt", "text/plain").json();
    QVERIFY(reply.value("fileurl").toString().startsWith("https://files.example.com/zc/f/"));
    QVERIFY(reply.value("thumbnail").toString().startsWith("https://files.example.com/zc/t/"));

    // One server per data directory.
    QProcess second;
    second.start(ZORVANE_CLOUD_BIN,
                 {"serve", "--listen", "127.0.0.1:0", "--data", proxied.dataDir()});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(second.readAllStandardError().contains("another zorvane-cloud serve"));

    // Without --data the data lives under XDG_DATA_HOME.
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home.path());
    p.setProcessEnvironment(env);
    p.start(ZORVANE_CLOUD_BIN, {"user", "add", "x@example.com", "password1"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(QFile::exists(home.path() + "/zorvane-cloud/zorvane.db"));
}

void TestCloudSite::stopsCleanlyOnSignal()
{
    CloudServerProcess other;
    QVERIFY(other.start({"--poll-timeout", "25"}));
    CloudClient client(other.port());
    int status = 0;
    std::thread poll(
        [&] { status = client.get("/push/?identifier=zorvane" + QString(32, 'c')).status; });
    QVERIFY(other.waitForParkedPolls(1));
    QElapsedTimer timer;
    timer.start();
    ::kill(static_cast<pid_t>(other.pid()), SIGINT);
    poll.join();
    // The waiting poll is answered (empty) at once, then the process ends.
    QCOMPARE(status, 200);
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    other.stop();
    QVERIFY(other.stderrText().contains("stopped"));
}

QTEST_GUILESS_MAIN(TestCloudSite)
#include "tst_cloudsite.moc"

void TestCloudSite::stopsOnASignalRightAfterStartUp()
{
    // A stop as soon as the address is printed, before the server may be
    // accepting: it must still end (a service manager stops it this way).
    for (int i = 0; i < 10; ++i) {
        CloudServerProcess quick;
        QVERIFY(quick.start());
        QElapsedTimer timer;
        timer.start();
        ::kill(static_cast<pid_t>(quick.pid()), SIGTERM);
        quick.stop(); // waits; one that missed the signal is killed after 10 s
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(quick.stderrText().contains("stopped"));
    }
}
