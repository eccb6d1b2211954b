// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures from outside: headers that promise huge or missing pixels get
// the placeholder at once and cost no memory worth speaking of; top-down
// BMPs and large real pictures get their thumbnails. Thumbnails behind a
// long queue of slow pictures are answered at once with a placeholder that
// is not kept, and one turned away by a full queue is made later. Videos
// (MP4, WebM) get their first frame as thumbnail, GIF recordings their
// first picture; a video whose frame cannot be taken keeps the placeholder,
// and the web area's gallery shows its type.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QJsonObject>
#include <QtEndian>
#include <QtTest>

#include <future>
#include <vector>

namespace {

QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le16(qint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A 24-bit BMP: 54 bytes of header followed by the given pixel bytes.
QByteArray bmp(qint32 width, qint32 height, const QByteArray& pixels = {})
{
    return "BM" + le32(54 + pixels.size()) + le32(0) + le32(54) + le32(40) + le32(width) +
           le32(height) + le16(1) + le16(24) + le32(0) + le32(pixels.size()) + le32(2835) +
           le32(2835) + le32(0) + le32(0) + pixels;
}

QByteArray segment(quint8 marker, const QByteArray& payload)
{
    QByteArray s("\xff");
    s += char(marker);
    s += char((payload.size() + 2) >> 8);
    s += char((payload.size() + 2) & 0xff);
    return s + payload;
}

// A JPEG with a quantisation table and a frame header but no scan at all.
QByteArray jpegWithoutScans(quint8 frameMarker, int width, int height)
{
    QByteArray frame;
    frame += char(8);
    frame += char(height >> 8);
    frame += char(height & 0xff);
    frame += char(width >> 8);
    frame += char(width & 0xff);
    frame += char(3);
    frame += QByteArray::fromHex("011100021100031100");
    return QByteArray("\xff\xd8", 2) + segment(0xdb, '\0' + QByteArray(64, '\1')) +
           segment(frameMarker, frame) + QByteArray("\xff\xd9", 2);
}

QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A 62 KB grey PNG of 8000 x 8000 pixels: small to send, slow to decode.
QByteArray slowPng()
{
    const int side = 8000;
    QByteArray rows(side * (side + 1), '\0');
    const QByteArray zlib = qCompress(rows, 9).mid(4); // without Qt's length prefix
    auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray length(4, '\0'), crc(4, '\0');
        qToBigEndian(quint32(data.size()), length.data());
        qToBigEndian(quint32(crc32(type + data)), crc.data());
        return length + type + data + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian(quint32(side), header.data());
    qToBigEndian(quint32(side), header.data() + 4);
    header[8] = 8; // bit depth; colour type 0 (grey)
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", {});
}

// A one-second recording of a plain colour, made by ffmpeg; empty when it
// could not be made.
QByteArray recording(const QString& size, const QStringList& encoding, const QString& suffix)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("recording." + suffix);
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start("ffmpeg", QStringList{"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                       "color=c=0x2050d0:s=" + size + ":d=1:r=5"} +
                               encoding + QStringList{"-y", path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString uploadedThumbnail(CloudClient& client, const QByteArray& content, const QString& name)
{
    return CloudClient::pathOf(
        client.upload(content, name, "image/png").json().value("thumbnail").toString());
}

} // namespace

class TestCloudPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileHeadersGetThePlaceholder_data();
    void hostileHeadersGetThePlaceholder();
    void topDownBmp();
    void largeRealPictures_data();
    void largeRealPictures();
    void videoThumbnails_data();
    void videoThumbnails();
    void videoThumbnails_cleanup();
    void queuedThumbnailsAnswerAtOnce();
    void turnedAwayThumbnailIsMadeLater();

private:
    HttpReply thumbnailOf(const QByteArray& content, const QString& name);
    CloudServerProcess server;
    QByteArray placeholder;
};

void TestCloudPictures::initTestCase()
{
    QVERIFY(server.start());
    QCOMPARE(server.command({"user", "add", "ann@example.com", "annpassword"}).exitCode, 0);
    placeholder = thumbnailOf("no picture", "words.txt").body;
    QVERIFY(!placeholder.isEmpty());
}

HttpReply TestCloudPictures::thumbnailOf(const QByteArray& content, const QString& name)
{
    CloudClient client(server.port());
    const QJsonObject reply = client.upload(content, name, "application/octet-stream").json();
    if (reply.value("success").toString() != "true")
        return {};
    // The stored bytes are the sent ones, whatever the thumbnail.
    if (client.get(reply.value("fileurl").toString()).body != content)
        return {};
    return client.get(reply.value("thumbnail").toString());
}

void TestCloudPictures::hostileHeadersGetThePlaceholder_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::newRow("bmp 16000000 x 2 without pixels") << bmp(16000000, 2) << "wide.bmp";
    QTest::newRow("bmp 2 x 16000000 without pixels") << bmp(2, 16000000) << "tall.bmp";
    QTest::newRow("bmp 2000 x 2000 without pixels") << bmp(2000, 2000) << "empty.bmp";
    QTest::newRow("progressive jpeg of 40 MP without scans")
        << jpegWithoutScans(0xc2, 8000, 5000) << "progressive.jpg";
    QTest::newRow("jpeg 64 x 64 without scans") << jpegWithoutScans(0xc0, 64, 64) << "noscan.jpg";
    const QByteArray png = encode(QImage(300, 300, QImage::Format_RGB32), "PNG");
    QTest::newRow("png cut short") << png.left(png.size() / 2) << "cut.png";
    const QByteArray jpeg = encode(QImage(300, 300, QImage::Format_RGB32), "JPG");
    QTest::newRow("jpeg cut short") << jpeg.left(jpeg.size() / 2) << "cut.jpg";
}

void TestCloudPictures::hostileHeadersGetThePlaceholder()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    const qint64 before = server.rssKb();
    QVERIFY(server.resetPeakRss());
    const HttpReply thumb = thumbnailOf(content, name);
    QCOMPARE(thumb.status, 200);
    // Never pixels the picture did not carry (such as freed server memory).
    QVERIFY(thumb.body == placeholder);
    const qint64 growthKb = server.peakRssKb() - before;
    QVERIFY2(growthKb < 32 * 1024, qPrintable(QString("grew by %1 KiB").arg(growthKb)));
}

void TestCloudPictures::topDownBmp()
{
    // 4 x 4, top half red, bottom half blue, rows stored top first.
    QByteArray rows;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            rows += y < 2 ? QByteArray::fromHex("0000ff") : QByteArray::fromHex("ff0000");
    const HttpReply thumb = thumbnailOf(bmp(4, -4, rows), "topdown.bmp");
    QCOMPARE(thumb.status, 200);
    QVERIFY(thumb.body != placeholder);
    QImage image;
    QVERIFY(image.loadFromData(thumb.body, "PNG"));
    QCOMPARE(image.pixel(98, 98), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(98, 101), qRgb(0, 0, 255));
}

void TestCloudPictures::largeRealPictures_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("png") << "PNG";
    QTest::newRow("jpeg") << "JPG";
}

void TestCloudPictures::largeRealPictures()
{
    QFETCH(QString, format);
    // 7680 x 4320: left half red, right half blue.
    QImage image(7680, 4320, QImage::Format_RGB32);
    image.fill(qRgb(220, 20, 20));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + image.width() / 2, line + image.width(), qRgb(20, 20, 220));
    }
    const QByteArray content = encode(image, qPrintable(format));
    image = QImage();
    const qint64 before = server.rssKb();
    QVERIFY(server.resetPeakRss());
    const HttpReply thumb = thumbnailOf(content, "large." + format.toLower());
    QCOMPARE(thumb.status, 200);
    QImage small;
    QVERIFY(small.loadFromData(thumb.body, "PNG"));
    QCOMPARE(small.size(), QSize(200, 200));
    const QRgb left = small.pixel(20, 100), right = small.pixel(180, 100);
    QVERIFY(qRed(left) > 180 && qBlue(left) < 60);
    QVERIFY(qBlue(right) > 180 && qRed(right) < 60);
    // Decoded in small steps, never whole (33 million pixels would be 130 MB).
    const qint64 growthKb = server.peakRssKb() - before;
    QVERIFY2(growthKb < 64 * 1024, qPrintable(QString("grew by %1 KiB").arg(growthKb)));
}

void TestCloudPictures::videoThumbnails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // The part of the 200 x 200 square the frame covers; empty: the placeholder.
    QTest::addColumn<QRect>("frame");
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
        QSKIP("no ffmpeg to make videos with");
    const QStringList h264{"-pix_fmt", "yuv420p", "-c:v", "libx264"};
    const QByteArray mp4 = recording("320x240", h264, "mp4");
    QTest::newRow("mp4, landscape") << "recording.mp4" << mp4 << QRect(0, 25, 200, 150);
    QTest::newRow("webm, portrait")
        << "recording.webm" << recording("240x320", {"-c:v", "libvpx"}, "webm")
        << QRect(25, 0, 150, 200);
    QTest::newRow("gif") << "recording.gif" << recording("320x240",
                                   {"-vf", "split[a][b];[a]palettegen[p];[b][p]paletteuse"},
                                   "gif")
                         << QRect(0, 25, 200, 150);
    // An MP4's head with no frame behind it, and a file that only says it is
    // one by its name.
    QTest::newRow("mp4 cut short") << "cut.mp4" << mp4.left(200) << QRect();
    QTest::newRow("text named mp4") << "words.mp4" << QByteArray("no video here") << QRect();
}

void TestCloudPictures::videoThumbnails()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QRect, frame);
    QVERIFY(!content.isEmpty());
    // Uploaded to an account, whose gallery shows the file too.
    CloudClient client(server.port());
    const QJsonObject login = client.login("ann@example.com", "annpassword");
    const QJsonObject uploaded =
        client
            .upload(content, name, "application/octet-stream",
                    "token=" + login.value("token").toString() +
                        "&user_id=" + login.value("user_id").toString())
            .json();
    QCOMPARE(uploaded.value("success").toString(), QString("true"));
    const HttpReply thumb = client.get(uploaded.value("thumbnail").toString());
    QCOMPARE(thumb.status, 200);
    const QString session = client.webSession("ann@example.com", "annpassword");
    const QString gallery = QString::fromUtf8(
        client.get("/en/my/?q=" + CloudClient::enc(name), {{"Cookie", "zorvane_session=" + session}})
            .body);
    const QString tile = QRegularExpression("<li class=\"tile\" data-id=\"" +
                                            uploaded.value("id").toString() + "\">.*?</li>",
                                            QRegularExpression::DotMatchesEverythingOption)
                             .match(gallery)
                             .captured(0);
    QVERIFY2(!tile.isEmpty(), qPrintable(gallery));
    if (frame.isEmpty()) {
        QVERIFY(thumb.body == placeholder);
        // Tried and failed for good: the placeholder may be kept, and the
        // gallery shows the file's type instead.
        QCOMPARE(thumb.header("Cache-Control"), QString("private, max-age=300"));
        QVERIFY2(tile.contains("<span class=\"icon\">MP4</span>") && !tile.contains("<img"),
                 qPrintable(tile));
        return;
    }
    QVERIFY2(tile.contains("<img src=\"" + uploaded.value("thumbnail").toString()),
             qPrintable(tile));
    QImage image;
    QVERIFY(image.loadFromData(thumb.body, "PNG"));
    QCOMPARE(image.size(), QSize(200, 200));
    image = image.convertToFormat(QImage::Format_ARGB32);
    // The frame in its colour (give or take the video's colour conversion),
    // kept in proportion and centred; the rest is transparent.
    QRect covered;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                covered |= QRect(x, y, 1, 1);
            else
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    QCOMPARE(covered, frame);
    const QRgb centre = image.pixel(100, 100);
    QVERIFY2(qAbs(qRed(centre) - 0x20) < 16 && qAbs(qGreen(centre) - 0x50) < 16 &&
                 qAbs(qBlue(centre) - 0xd0) < 16,
             qPrintable(QString::number(centre, 16)));
    QCOMPARE(thumb.header("Cache-Control"), QString("private, max-age=300"));
}

void TestCloudPictures::videoThumbnails_cleanup()
{
    // The frames taken on the way leave nothing behind.
    QDirIterator it(server.dataDir() + "/thumbs", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        QVERIFY2(it.next().endsWith(".png") && !it.filePath().contains(".frame"),
                 qPrintable(it.filePath()));
}

void TestCloudPictures::queuedThumbnailsAnswerAtOnce()
{
    CloudServerProcess busy;
    QVERIFY(busy.start());
    CloudClient client(busy.port());
    const QByteArray slow = slowPng();
    QString last;
    for (int i = 0; i < 12; ++i)
        last = uploadedThumbnail(client, slow, QString("slow%1.png").arg(i));
    // Many requests for a thumbnail far back in the queue: a few wait, the
    // others get the placeholder, marked not to be kept.
    std::vector<std::future<HttpReply>> asks;
    for (int i = 0; i < 40; ++i)
        asks.push_back(
            std::async(std::launch::async, [&] { return CloudClient(busy.port()).get(last); }));
    QCOMPARE(CloudClient(busy.port()).get("/en/faq/").status, 200);
    int placeholders = 0;
    for (auto& a : asks) {
        const HttpReply r = a.get();
        QCOMPARE(r.status, 200);
        if (r.body == placeholder) {
            QCOMPARE(r.header("Cache-Control"), QString("no-store"));
            ++placeholders;
        }
    }
    QVERIFY2(placeholders >= 40 - 8, qPrintable(QString::number(placeholders)));
}

void TestCloudPictures::turnedAwayThumbnailIsMadeLater()
{
    CloudServerProcess busy;
    QVERIFY(busy.start());
    CloudClient client(busy.port());
    const QByteArray slow = slowPng();
    // More slow pictures than the queue holds: the small one after them is
    // turned away.
    for (int i = 0; i < 300; ++i)
        QVERIFY(!uploadedThumbnail(client, slow, "slow.png").isEmpty());
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(qRgb(20, 20, 220));
    const QString small = uploadedThumbnail(client, encode(image, "PNG"), "small.png");
    const HttpReply early = client.get(small);
    QCOMPARE(early.body, placeholder);
    QCOMPARE(early.header("Cache-Control"), QString("no-store"));
    // After a restart the newest waiting thumbnails are made first.
    QVERIFY(busy.restart());
    const HttpReply later = CloudClient(busy.port()).get(small);
    QVERIFY(later.body != placeholder);
    QImage thumb;
    QVERIFY(thumb.loadFromData(later.body, "PNG"));
    QCOMPARE(thumb.size(), QSize(200, 200));
    QCOMPARE(later.header("Cache-Control"), QString("private, max-age=300"));
}

QTEST_GUILESS_MAIN(TestCloudPictures)
#include "tst_cloudpictures.moc"
