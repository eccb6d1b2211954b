// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile input: path-traversal and injection in file names, SQL
// metacharacters, HTML in values shown on pages, malformed multipart,
// oversize bodies and bad command lines. Each gets a clear answer and
// nothing is stored wrongly.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpSocket>
#include <QtTest>

class TestCloudHostile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileNamesAreData_data();
    void fileNamesAreData();
    void sqlMetacharacters();
    void htmlIsEscaped();
    void malformedUploads_data();
    void malformedUploads();
    void oversizeBodies();
    void badCommandLines_data();
    void badCommandLines();

private:
    // A query string with the token and user id, built once at setup and added to every signed-in
    // request.
    QString auth;
    CloudServerProcess server;
};

void TestCloudHostile::initTestCase()
{
    QVERIFY(server.start());
    QCOMPARE(server.command({"user", "add", "ann@example.com", "password1"}).exitCode, 0);
    CloudClient client(server.port());
    const QJsonObject login = client.login("ann@example.com", "password1");
    auth = "token=" + login.value("token").toString() +
           "&user_id=" + login.value("user_id").toString();
}

void TestCloudHostile::fileNamesAreData_data()
{
    // Each row gives the raw bytes placed in the multipart filename and the name the server must
    // report back.
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("stored");
    // Path parts are dropped and only the last component is kept, for both slash and backslash.
    QTest::newRow("traversal") << QByteArray("../../../../etc/passwd") << "passwd";
    QTest::newRow("windows traversal") << QByteArray("..\\..\\boot.ini") << "boot.ini";
    // A name of ".." or an empty name falls back to "file".
    QTest::newRow("dot dot") << QByteArray("..") << "file";
    QTest::newRow("empty") << QByteArray("") << "file";
    // SQL and HTML characters are stored exactly as sent, as plain data.
    QTest::newRow("sql") << QByteArray("x'); DROP TABLE files; --.txt")
                         << "x'); DROP TABLE files; --.txt";
    QTest::newRow("html") << QByteArray("<img src=x onerror=alert(1)>.png")
                          << "<img src=x onerror=alert(1)>.png";
    // The tab and the 0x01 byte are removed from the name.
    QTest::newRow("control characters") << QByteArray("a\tb\x01.txt") << "ab.txt";
    // A byte that is not valid UTF-8 becomes U+FFFD, whose UTF-8 form is EF BF BD.
    QTest::newRow("bad utf-8") << QByteArray("caf\xe9.txt")
                               << QString::fromUtf8("caf\xef\xbf\xbd.txt");
    // A 400-character name is cut to 255 characters.
    QTest::newRow("very long") << QByteArray(400, 'n') << QString(255, 'n');
}

void TestCloudHostile::fileNamesAreData()
{
    QFETCH(QByteArray, sent);
    QFETCH(QString, stored);
    CloudClient client(server.port());
    // Built by hand, so the file name reaches the server with no escaping at all.
    QByteArray body = "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + sent +
                      "\"\r\nContent-Type: text/plain\r\n\r\nsecret-free content\r\n--B--\r\n";
    const QJsonObject reply =
        client.post("/api/upload.php?" + auth, body, "multipart/form-data; boundary=B").json();
    QCOMPARE(reply.value("success").toString(), QString("true"));
    QCOMPARE(reply.value("original_filename").toString(), stored);
    // The stored file must come back unchanged from the link the server returned.
    const HttpReply file = client.get(reply.value("fileurl").toString());
    QCOMPARE(file.body, QByteArray("secret-free content"));
    // Header values stay one line.
    QVERIFY(!file.header("Content-Disposition").contains('\n'));
    // Nothing lands outside the data directory's file store.
    QDirIterator it(QFileInfo(server.dataDir()).path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QVERIFY2(!path.endsWith("passwd") && !path.endsWith("boot.ini"), qPrintable(path));
    }
    const QJsonArray list =
        client.get("/api/get_last_user_files.php?" + auth).json().value("photos").toArray();
    // The first entry of the recent-files list is expected to be the upload just made, under its
    // stored name.
    QCOMPARE(list.at(0).toObject().value("original_filename").toString(), stored);
}

void TestCloudHostile::sqlMetacharacters()
{
    CloudClient client(server.port());
    // An always-true condition followed by a comment marker.
    const QString inject = "' OR '1'='1' --";
    // The password is sent as a digest built from the same injected text, so only the e-mail field
    // carries the injection.
    QCOMPARE(client
                 .get("/api/login.php?email=" + CloudClient::enc(inject) +
                      "&pass=" + CloudClient::clientDigest(inject, "x"))
                 .json()
                 .value("success")
                 .toString(),
             QString("false"));
    // Both the token and user_id carry injection text, and the request must still be refused.
    QCOMPARE(client
                 .get("/api/get_user_info.php?token=" + CloudClient::enc(inject) +
                      "&user_id=1%20OR%201=1")
                 .json()
                 .value("success")
                 .toString(),
             QString("false"));
    const HttpReply weird =
        client.post("/en/users/register/",
                    "email=o%27hara%22%3B--%40example.com&name=%27%3B+DROP+TABLE+users%3B--"
                    "&password=password1&password2=password1");
    // Either answer is accepted. What counts is that the users table is unharmed, which the user
    // list then shows.
    QVERIFY(weird.body.contains("is not a valid e-mail") || weird.body.contains("is ready"));
    const CommandResult users = server.command({"user", "list"});
    QCOMPARE(users.exitCode, 0);
    QVERIFY(users.out.contains("ann@example.com"));
}

void TestCloudHostile::htmlIsEscaped()
{
    CloudClient client(server.port());
    // The sign-in page puts name, lang and redirect_uri into its HTML.
    const HttpReply broker = client.get(
        "/auth.php?name=%3Cscript%3Ealert(1)%3C%2Fscript%3E&lang=%22%3E%3Cb%3E&redirect_uri=x");
    QCOMPARE(broker.status, 200);
    QVERIFY(!broker.body.contains("<script>alert(1)"));
    // The markup must appear in its escaped form, not just be missing.
    QVERIFY(broker.body.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    QVERIFY(!broker.body.contains("\"><b>"));

    const HttpReply code = client.get("/users/ulogin/1/?code=%3Cb%3Ehi%3C%2Fb%3E");
    QVERIFY(!code.body.contains("<b>hi"));

    const HttpReply registered =
        client.post("/users/register/",
                    "email=%3Cb%3Ebold%40example.com&password=password1&password2=password1");
    QVERIFY(!registered.body.contains("<b>bold"));
    QVERIFY(registered.body.contains("&lt;b&gt;bold"));
}

void TestCloudHostile::malformedUploads_data()
{
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QByteArray>("body");
    // The part ends right after its content, with no CRLF or closing boundary. Each row adds
    // whatever it needs after it.
    const QByteArray part = "--B\r\nContent-Disposition: form-data; name=\"file\"; "
                            "filename=\"a.txt\"\r\nContent-Type: text/plain\r\n\r\nabc";
    QTest::newRow("no closing boundary") << "multipart/form-data; boundary=B" << part;
    // The closing boundary does not match the one declared in the header.
    QTest::newRow("other boundary") << "multipart/form-data; boundary=C" << part + "\r\n--B--\r\n";
    QTest::newRow("no boundary parameter") << "multipart/form-data" << part + "\r\n--B--\r\n";
    QTest::newRow("no file field")
        << "multipart/form-data; boundary=B"
        << QByteArray(
               "--B\r\nContent-Disposition: form-data; name=\"other\"\r\n\r\nx\r\n--B--\r\n");
    QTest::newRow("garbage part header")
        << "multipart/form-data; boundary=B"
        << QByteArray("--B\r\n\x01\x02garbage\r\n\r\nabc\r\n--B--\r\n");
    QTest::newRow("not multipart") << "application/x-www-form-urlencoded" << QByteArray("file=abc");
    QTest::newRow("empty body") << "multipart/form-data; boundary=B" << QByteArray();
}

void TestCloudHostile::malformedUploads()
{
    QFETCH(QString, contentType);
    QFETCH(QByteArray, body);
    const int before = server.storedFileCount();
    CloudClient client(server.port());
    const HttpReply reply = client.post("/api/upload.php?" + auth, body, contentType);
    // Malformed uploads get a 200 with success "false", unlike the framing refusals, which use
    // status codes.
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json().value("success").toString(), QString("false"));
    QVERIFY(!reply.json().value("error").toString().isEmpty());
    // No file is stored and no temporary part is left in tmp.
    QCOMPARE(server.storedFileCount(), before);
    QCOMPARE(QDir(server.dataDir() + "/tmp").entryList(QDir::Files).size(), 0);
    // The server still answers.
    QCOMPARE(CloudClient(server.port()).get("/faq/").status, 200);
}

void TestCloudHostile::oversizeBodies()
{
    CloudClient client(server.port());
    // One byte over 1 MiB, and the error must name that limit.
    const QJsonObject clip = client
                                 .post("/api/clipboard.php?action=set&" + auth,
                                       "clipboard=" + QByteArray(1024 * 1024 + 1, 'c'))
                                 .json();
    QCOMPARE(clip.value("success").toString(), QString("false"));
    QVERIFY(clip.value("error").toString().contains("1 MiB"));
    // 20000-byte form bodies are refused outright by both page routes.
    QCOMPARE(client.post("/users/register/", "email=" + QByteArray(20000, 'e')).status, 413);
    QCOMPARE(client.post("/auth.php", "email=" + QByteArray(20000, 'e')).status, 413);

    // A declared body far above the upload limit is refused before it is sent.
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", static_cast<quint16>(server.port()));
    QVERIFY(socket.waitForConnected(3000));
    // The declared length is far beyond the limit, and Expect: 100-continue asks for leave to
    // send, so the server can refuse from the head alone.
    socket.write("POST /api/upload.php HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; "
                 "boundary=B\r\nContent-Length: 10000000000\r\nExpect: 100-continue\r\n\r\n");
    QByteArray answer;
    // Head and body may arrive in separate reads.
    while (!answer.contains("\"success\"") && socket.waitForReadyRead(3000))
        answer += socket.readAll();
    // The answer must be a 413 in HTTP/1.1 form, carrying a JSON failure.
    QVERIFY2(answer.startsWith("HTTP/1.1 413"), answer.constData());
    QVERIFY(answer.contains("\"success\":\"false\""));
}

void TestCloudHostile::badCommandLines_data()
{
    // Each row gives the arguments, the exit code expected and text that must appear on standard
    // error.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Every row with an unusable command line expects exit code 2. The rows with a value that the
    // user commands refuse expect 1.
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "unknown command";
    QTest::newRow("listen address")
        << QStringList{"serve", "--listen", "nonsense"} << 2 << "--listen";
    // A thread count of 2 is refused, while the framing test starts a server with 16.
    QTest::newRow("threads") << QStringList{"serve", "--threads", "2"} << 2 << "--threads";
    QTest::newRow("user without action") << QStringList{"user"} << 2 << "usage";
    QTest::newRow("bad e-mail") << QStringList{"user", "add", "not-an-email", "password1"} << 1
                                << "valid e-mail";
    QTest::newRow("short password")
        << QStringList{"user", "add", "x@example.com", "12345"} << 1 << "6 characters";
    QTest::newRow("duplicate user")
        << QStringList{"user", "add", "ann@example.com", "password1"} << 1 << "already registered";
    QTest::newRow("remove unknown")
        << QStringList{"user", "remove", "nobody@example.com"} << 1 << "no user";
    QTest::newRow("push without command") << QStringList{"push", "zorvaneabc"} << 2 << "--message";
    QTest::newRow("push option without value")
        << QStringList{"push", "zorvaneabc", "--message"} << 2 << "needs a value";
    QTest::newRow("push two channels") << QStringList{"push", "a", "b", "--logout"} << 2 << "usage";
    QTest::newRow("hits count") << QStringList{"hits", "--last", "x"} << 2 << "--last";
}

void TestCloudHostile::badCommandLines()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const CommandResult r = server.command(args);
    QCOMPARE(r.exitCode, exitCode);
    // Standard error is printed if the message is missing, to show what came instead.
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestCloudHostile)
#include "tst_cloudhostile.moc"
