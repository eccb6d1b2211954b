// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads over real HTTP: bytes and media type back, thumbnails, the
// sign-in rules of an upload and the 100 MiB limit.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QtTest>

namespace {

// Encodes into memory through a QBuffer that writes into the returned array.
QByteArray encodeImage(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The left half is red (200,30,30) and the right half blue (30,30,200), split at w/2; for example,
// 800 wide gives red columns 0–399 and blue 400–799. The thumbnail test samples each side to
// confirm the picture was not flipped or mirrored.
QImage twoColourPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgb(30, 30, 200));
    return image;
}

// A 1 x 1 GIF (Qt writes no GIF).
const QByteArray kTinyGif = QByteArray::fromHex(
    "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");

} // namespace

// The slots share one server and Ann's login. signInRules expects exactly one listed file, which
// holds because every other slot uploads without signing in.
class TestCloudUpload : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void thumbnails_data();
    void thumbnails();
    void placeholderForOtherFiles();
    void signInRules();
    void maximumSizeBoundary();

private:
    CloudServerProcess server;
    // Set from the login reply: token must be 64 characters, and both are passed as query strings
    // in signInRules.
    QString token, userId;
};

void TestCloudUpload::initTestCase()
{
    QVERIFY(server.start());
    QCOMPARE(server.command({"user", "add", "ann@example.com", "annpassword"}).exitCode, 0);
    CloudClient client(server.port());
    const QJsonObject login = client.login("ann@example.com", "annpassword");
    token = login.value("token").toString();
    userId = login.value("user_id").toString();
    QCOMPARE(token.size(), 64);
}

void TestCloudUpload::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sentType");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("servedType");
    QTest::addColumn<bool>("attachment");

    // Contains CR LF and an embedded NUL, with an explicit length of 14, so the round trip shows
    // the bytes are not treated as text.
    QTest::newRow("text") << "note.txt"
                          << "text/plain" << QByteArray("hello\r\nworld\0!", 14) << "text/plain"
                          << true;
    // Only this row is served inline; the html and svg rows keep their types but are forced to
    // download.
    QTest::newRow("png") << "shot.png"
                         << "image/png" << encodeImage(twoColourPicture(40, 20), "PNG")
                         << "image/png" << false;
    QTest::newRow("html is downloaded")
        << "page.html"
        << "text/html" << QByteArray("<script>alert(1)</script>") << "text/html" << true;
    QTest::newRow("svg is downloaded")
        << "logo.svg"
        << "image/svg+xml" << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>")
        << "image/svg+xml" << true;
    // The claimed generic type is replaced by one derived from the .mp4 name.
    QTest::newRow("unknown type by name")
        << "clip.mp4"
        << "application/octet-stream" << QByteArray(3000, 'v') << "video/mp4" << true;
    // Zero bytes must still be stored and served, with size "0".
    QTest::newRow("empty file") << "empty.dat"
                                << "application/octet-stream" << QByteArray()
                                << "application/octet-stream" << true;
    // A non-ASCII name, checked against the filename*=UTF-8'' form in Content-Disposition.
    QTest::newRow("utf-8 name") << QString::fromUtf8("Снимок экрана.txt") << "text/plain"
                                << QByteArray("x") << "text/plain" << true;
}

void TestCloudUpload::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, sentType);
    QFETCH(QByteArray, content);
    QFETCH(QString, servedType);
    QFETCH(bool, attachment);

    CloudClient client(server.port());
    // The query string is what the app sends when not signed in; success, size and the other
    // fields come back as strings.
    const QJsonObject reply = client.upload(content, name, sentType, "lang=en&ver=203").json();
    QCOMPARE(reply.value("success").toString(), QString("true"));
    const QString url = reply.value("fileurl").toString();
    // Download links live under f/ of the server's base URL.
    QVERIFY(url.startsWith(server.baseUrl() + "f/"));
    QCOMPARE(reply.value("original_filename").toString(), name);
    QCOMPARE(reply.value("size").toString(), QString::number(content.size()));

    const HttpReply file = client.get(url);
    QCOMPARE(file.status, 200);
    QCOMPARE(file.body, content);
    QCOMPARE(file.header("Content-Type"), servedType);
    // Every download carries nosniff, so browsers keep to the served type.
    QCOMPARE(file.header("X-Content-Type-Options"), QString("nosniff"));
    QCOMPARE(file.header("Content-Disposition").startsWith("attachment"), attachment);
    // (httplib's client hands header values over percent-decoded)
    const QString disposition =
        QUrl::fromPercentEncoding(file.header("Content-Disposition").toUtf8());
    // Decoding first lets the UTF-8 name be compared as written.
    QVERIFY(disposition.contains("filename*=UTF-8''" + name));
}

void TestCloudUpload::thumbnails_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("pictureSize");

    // The expected sizes follow scaling to fit 200 x 200 while keeping the aspect ratio: 800 x 400
    // becomes 200 x 100 and 300 x 600 becomes 100 x 200. Smaller pictures are not enlarged, so 50
    // x 30 stays as it is.
    QTest::newRow("wide png") << encodeImage(twoColourPicture(800, 400), "PNG") << "wide.png"
                              << QSize(200, 100);
    QTest::newRow("tall jpeg") << encodeImage(twoColourPicture(300, 600), "JPG") << "tall.jpg"
                               << QSize(100, 200);
    QTest::newRow("small bmp stays small")
        << encodeImage(twoColourPicture(50, 30), "BMP") << "small.bmp" << QSize(50, 30);
    // A format Qt reads but does not write; it is too narrow for the colour sampling below.
    QTest::newRow("gif") << kTinyGif << "pixel.gif" << QSize(1, 1);
}

void TestCloudUpload::thumbnails()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QSize, pictureSize);

    CloudClient client(server.port());
    // The type the client claims does not matter for pictures.
    const QJsonObject reply = client.upload(content, name, "application/octet-stream").json();
    QCOMPARE(reply.value("success").toString(), QString("true"));
    const HttpReply thumb = client.get(reply.value("thumbnail").toString());
    QCOMPARE(thumb.status, 200);
    QCOMPARE(thumb.header("Content-Type"), QString("image/png"));
    QImage image;
    QVERIFY(image.loadFromData(thumb.body, "PNG"));
    // Every thumbnail is a 200 x 200 PNG whatever the picture's shape.
    QCOMPARE(image.size(), QSize(200, 200));

    // The picture sits in the middle, the rest is transparent.
    const QRect placed(QPoint((200 - pictureSize.width()) / 2, (200 - pictureSize.height()) / 2),
                       pictureSize);
    // Each padding check runs only when that axis has padding; the wide picture fills the full
    // width, so it has none on the left.
    if (placed.top() > 0)
        QCOMPARE(qAlpha(image.pixel(100, 0)), 0);
    if (placed.left() > 0)
        QCOMPARE(qAlpha(image.pixel(0, 100)), 0);
    // Samples two pixels in from each edge on the middle row; pictures 10 wide or less are
    // skipped. For the 50 x 30 BMP, left is 75 and right is 124, so x=77 must be red and x=122
    // blue. The loose thresholds allow for JPEG and scaling blur.
    if (pictureSize.width() > 10) {
        const QRgb left = image.pixel(placed.left() + 2, placed.center().y());
        const QRgb right = image.pixel(placed.right() - 2, placed.center().y());
        QVERIFY(qRed(left) > 150 && qBlue(left) < 80);
        QVERIFY(qBlue(right) > 150 && qRed(right) < 80);
    }
}

void TestCloudUpload::placeholderForOtherFiles()
{
    CloudClient client(server.port());
    const QJsonObject text = client.upload("plain words", "words.txt", "text/plain").json();
    // Claims to be a PNG but is not one: stored all the same, no thumbnail.
    QByteArray broken("\x89PNG\r\n\x1a\n", 8);
    broken += QByteArray(500, '\x07');
    const QJsonObject bad = client.upload(broken, "broken.png", "image/png").json();
    QCOMPARE(bad.value("success").toString(), QString("true"));
    QCOMPARE(client.get(bad.value("fileurl").toString()).body, broken);

    const HttpReply a = client.get(text.value("thumbnail").toString());
    const HttpReply b = client.get(bad.value("thumbnail").toString());
    QCOMPARE(a.status, 200);
    // Byte-equal bodies show that both non-pictures get the same placeholder image.
    QCOMPARE(b.body, a.body);
    QImage image;
    QVERIFY(image.loadFromData(a.body, "PNG"));
    QCOMPARE(image.size(), QSize(200, 200));
    // An id with no stored file gives 404 rather than the placeholder.
    QCOMPARE(client.get("/t/000000000000000000000000.png").status, 404);
}

void TestCloudUpload::signInRules()
{
    CloudClient client(server.port());
    // Each case gives the query sent with the upload and the expected is_auth and authfail
    // strings.
    struct Case {
        QString query;
        QString isAuth;
        QString authFail;
    };
    const QString bogus = QString(64, 'a');
    // An empty or "0" token counts as anonymous with no failure flag. A wrong token, a short
    // token, or a real token for another user id sets authfail. Only the matching pair signs in.
    const QList<Case> cases = {
        {"lang=en&ver=203&uuid=u&token=&user_id=0", "0", ""},
        {"lang=en&ver=203&uuid=u&token=0&user_id=0", "0", ""},
        {"lang=en&ver=203&uuid=u&token=" + bogus + "&user_id=" + userId, "0", "1"},
        {"lang=en&ver=203&uuid=u&token=short&user_id=1", "0", "1"},
        {"lang=en&ver=203&uuid=u&token=" + token + "&user_id=999", "0", "1"},
        {"lang=en&ver=203&uuid=u&token=" + token + "&user_id=" + userId, "1", ""},
    };
    for (const Case& c : cases) {
        const QJsonObject reply = client.upload("data", "a.txt", "text/plain", c.query).json();
        // A failed sign-in never rejects the upload itself.
        QCOMPARE(reply.value("success").toString(), QString("true"));
        QCOMPARE(reply.value("is_auth").toString(), c.isAuth);
        QCOMPARE(reply.value("authfail").toString(), c.authFail);
        // Stored in every case.
        QCOMPARE(client.get(reply.value("fileurl").toString()).body, QByteArray("data"));
    }
    const QJsonObject list =
        client
            .get("/api/get_last_user_files.php?token=" + token + "&user_id=" + userId + "&lang=en")
            .json();
    // Only the last case was signed in, and no other slot uploads as Ann, so exactly one file is
    // listed.
    QCOMPARE(list.value("photos").toArray().size(), 1);
}

void TestCloudUpload::maximumSizeBoundary()
{
    // 100 MiB exactly: accepted at this size and refused one byte above it.
    const qint64 limit = 104857600;
    CloudClient client(server.port());
    const qint64 before = server.rssKb();
    QVERIFY(before > 0);
    // The peak is reset after sampling the baseline, so it covers only these two uploads.
    QVERIFY(server.resetPeakRss());

    QByteArray sentHash;
    // Hashes are compared instead of holding bodies; sentHash is what uploadGenerated reports for
    // the bytes it sent, and fetchSha256 hashes the download along with its size.
    const QJsonObject ok = client.uploadGenerated(limit, "exact.bin", "lang=en", &sentHash).json();
    QCOMPARE(ok.value("success").toString(), QString("true"));
    QCOMPARE(ok.value("size").toString(), QString::number(limit));
    QCOMPARE(ok.value("sha256").toString().toLatin1(), sentHash);
    HttpReply head;
    qint64 size = 0;
    QCOMPARE(client.fetchSha256(ok.value("fileurl").toString(), &head, &size), sentHash);
    QCOMPARE(size, limit);

    const QJsonObject refused =
        client.uploadGenerated(limit + 1, "over.bin", "lang=en", nullptr).json();
    QCOMPARE(refused.value("success").toString(), QString("false"));
    // The refusal names the limit in bytes.
    QVERIFY(refused.value("error").toString().contains("104857600"));

    // Streamed, not buffered: the server never grew by anything like the file.
    const qint64 growthKb = server.peakRssKb() - before;
    // 48 MiB of growth is under half the 100 MiB file, so passing rules out keeping a whole upload
    // in memory.
    QVERIFY2(growthKb < 48 * 1024, qPrintable(QString("grew by %1 KiB").arg(growthKb)));
    // Neither the accepted nor the refused upload leaves a file behind in the data directory's tmp
    // folder.
    QCOMPARE(QDir(server.dataDir() + "/tmp").entryList(QDir::Files).size(), 0);
}

QTEST_GUILESS_MAIN(TestCloudUpload)
#include "tst_cloudupload.moc"
