// SPDX-License-Identifier: GPL-3.0-or-later
// Requests whose framing is hostile or ambiguous are refused before any
// route or body is read: lengths, codings, file names and the sign-in
// page's return address. Clients that send their heads a line at a time
// cannot keep the server from answering others.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

class TestCloudFraming : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedBeforeRouting_data();
    void refusedBeforeRouting();
    void compressedUploadIsRefused();
    void lineBreakInFileName();
    void longReturnAddress_data();
    void longReturnAddress();
    void multipartWhereNoUploadIsExpected();
    void serverStillAnswers();
    void slowHeadsDoNotStarveOthers();

private:
    CloudServerProcess server;
};

void TestCloudFraming::initTestCase()
{
    QVERIFY(server.start());
}

void TestCloudFraming::refusedBeforeRouting_data()
{
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<int>("status");
    // With a multipart type on every row, each request looks like an upload, and only the framing
    // headers differ.
    const QByteArray multipart = "Content-Type: multipart/form-data; boundary=B\r\n";
    // No body follows: every answer must come from the head alone.
    QTest::newRow("length near 2^63") << multipart + "Content-Length: 9223372036854775807\r\n"
                                      << 413;
    // This 23-digit value does not fit in 64 bits, so it is refused as malformed with 400. The row
    // before holds 2^63 - 1, which parses but is too large, and gets 413.
    QTest::newRow("length past 2^64") << multipart + "Content-Length: 99999999999999999999999\r\n"
                                      << 400;
    // As the row name says, the declared size alone is over the limit, so the server answers 413
    // without seeing a body.
    QTest::newRow("just over the limit") << multipart + "Content-Length: 105906177\r\n" << 413;
    QTest::newRow("two lengths") << multipart + "Content-Length: 5\r\nContent-Length: 6\r\n" << 400;
    // Duplicate lengths are refused even when they agree.
    QTest::newRow("two equal lengths") << multipart + "Content-Length: 5\r\nContent-Length: 5\r\n"
                                       << 400;
    // This row and the three after it show that only plain digits are taken as a length: no sign,
    // exponent, letters or minus.
    QTest::newRow("plus sign") << multipart + "Content-Length: +5\r\n" << 400;
    QTest::newRow("exponent") << multipart + "Content-Length: 1e3\r\n" << 400;
    QTest::newRow("letters") << multipart + "Content-Length: abc\r\n" << 400;
    QTest::newRow("negative") << multipart + "Content-Length: -1\r\n" << 400;
    // A length together with chunked coding is ambiguous, so the request is refused.
    QTest::newRow("length and chunked")
        << multipart + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n"
        << 400;
    // An unknown coding gets 501, not the 400 that the malformed rows get.
    QTest::newRow("unknown transfer coding") << multipart + "Transfer-Encoding: gzip, chunked\r\n"
                                             << 501;
    QTest::newRow("two transfer codings")
        << multipart + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n"
        << 400;
}

void TestCloudFraming::refusedBeforeRouting()
{
    QFETCH(QByteArray, headers);
    QFETCH(int, status);
    // The request sends only the head, ending in the blank line. Every answer must come from that
    // head alone.
    const HttpReply reply = CloudClient::raw(
        server.port(), "POST /api/upload.php HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n");
    QCOMPARE(reply.status, status);
    // Each refusal closes the connection, since a body that is never read cannot be told apart
    // from the next request.
    QCOMPARE(reply.header("Connection"), QString("close"));
    QCOMPARE(reply.json().value("success").toString(), QString("false"));
    QVERIFY(!reply.json().value("error").toString().isEmpty());
}

void TestCloudFraming::compressedUploadIsRefused()
{
    // Comparing the stored file count before and after shows the refused upload left nothing
    // behind.
    const int before = server.storedFileCount();
    CloudClient client(server.port());
    const QByteArray body = CloudClient::appBody("abc", "a.txt", "text/plain");
    const HttpReply reply =
        client.post("/api/upload.php", body,
                    QStringLiteral("multipart/form-data; boundary=") + CloudClient::kBoundary,
                    {{"Content-Encoding", "gzip"}});
    // A gzip Content-Encoding on an upload gets 415, and the error names the header.
    QCOMPARE(reply.status, 415);
    QVERIFY(reply.json().value("error").toString().contains("Content-Encoding"));
    QCOMPARE(server.storedFileCount(), before);
}

void TestCloudFraming::lineBreakInFileName()
{
    CloudClient client(server.port());
    // Both CRLF and a bare LF inside a file name must be refused.
    for (const QByteArray& name : {QByteArray("a\r\nb.txt"), QByteArray("a\nb.txt")}) {
        const QByteArray body =
            "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + name +
            "\"\r\nContent-Type: text/plain\r\n\r\nabc\r\n--B--\r\n";
        const QJsonObject reply =
            client.post("/api/upload.php", body, "multipart/form-data; boundary=B").json();
        QCOMPARE(reply.value("success").toString(), QString("false"));
        const QString error = reply.value("error").toString();
        QVERIFY2(error.contains("line break"), qPrintable(error));
    }
}

void TestCloudFraming::longReturnAddress_data()
{
    QTest::addColumn<bool>("post");
    QTest::newRow("form page") << false;
    QTest::newRow("form sent") << true;
}

void TestCloudFraming::longReturnAddress()
{
    QFETCH(bool, post);
    CloudClient client(server.port());
    // The redirect address is over 6000 characters long. Both the page request and the sent form
    // must answer 400 and name redirect_uri.
    const QString redirect = "http://x/" + QString(6000, 'a') + "/ru/users/ulogin/1/";
    const HttpReply reply =
        post ? client.post("/auth.php", "email=a%40example.com&password=password1&redirect_uri=" +
                                            CloudClient::enc(redirect).toLatin1())
             : client.get("/auth.php?redirect_uri=" + CloudClient::enc(redirect));
    QCOMPARE(reply.status, 400);
    QVERIFY(reply.body.contains("redirect_uri"));
}

void TestCloudFraming::multipartWhereNoUploadIsExpected()
{
    // Drained and answered like any other unexpected body, never a 500.
    CloudClient client(server.port());
    const QByteArray body = CloudClient::appBody("abc", "a.txt", "text/plain");
    const QString type = QStringLiteral("multipart/form-data; boundary=") + CloudClient::kBoundary;
    // Each route answers the upload body in its own way: 404 for the root, 400 for the sign-in
    // page, and a JSON failure for the clipboard.
    QCOMPARE(client.post("/", body, type).status, 404);
    QCOMPARE(client.post("/auth.php", body, type).status, 400);
    QCOMPARE(
        client.post("/api/clipboard.php?action=set", body, type).json().value("success").toString(),
        QString("false"));
}

void TestCloudFraming::serverStillAnswers()
{
    QCOMPARE(CloudClient(server.port()).get("/faq/").status, 200);
    // Runs after the hostile requests and checks that none of them left a temporary file in tmp.
    QCOMPARE(QDir(server.dataDir() + "/tmp").entryList(QDir::Files).size(), 0);
}

void TestCloudFraming::slowHeadsDoNotStarveOthers()
{
    // More slow clients than the server has workers; each sends a header
    // line every half second, well within the read timeout, and never ends
    // its head.
    CloudServerProcess small;
    // 16 worker threads and 24 slow clients, so the slow clients alone outnumber the workers.
    QVERIFY(small.start({"--threads", "16"}));
    // Cleared by the main thread once it has its answer, to stop the slow clients.
    std::atomic<bool> trickling{true};
    std::atomic<int> connected{0};
    std::vector<std::thread> slow;
    for (int i = 0; i < 24; ++i)
        slow.emplace_back([&, port = small.port()] {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(static_cast<quint16>(port));
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // Only sockets that really connected are counted, so the wait below covers every slow
            // client.
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                ++connected;
                const char line[] = "GET / HTTP/1.1\r\n";
                ::send(fd, line, sizeof line - 1, MSG_NOSIGNAL);
                // Up to 60 s, or until the test has its answer.
                for (int k = 0; k < 120 && trickling; ++k) {
                    // A failed send, for example after the server closed the socket, ends this
                    // client.
                    if (::send(fd, "X-A: b\r\n", 8, MSG_NOSIGNAL) < 0)
                        break;
                    // 120 steps of 500 ms make up the 60 s limit that the comment above gives.
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                }
            }
            ::close(fd);
        });
    // The timing starts only after all 24 slow clients hold a connection.
    QTRY_COMPARE(connected.load(), 24);
    QElapsedTimer timer;
    timer.start();
    const HttpReply reply = CloudClient(small.port(), 90).get("/en/faq/");
    const qint64 ms = timer.elapsed();
    // Answered while the slow clients still go on.
    const bool stillTrickling = trickling.exchange(false);
    for (auto& t : slow)
        t.join();
    QCOMPARE(reply.status, 200);
    // 55000 ms is below the 60 s the slow clients can last, so a pass cannot come from them giving
    // up.
    QVERIFY2(stillTrickling && ms < 55000, qPrintable(QString("answered after %1 ms").arg(ms)));
    qInfo("a normal request was answered after %lld ms", ms);
}

QTEST_GUILESS_MAIN(TestCloudFraming)
#include "tst_cloudframing.moc"
