// SPDX-License-Identifier: GPL-3.0-or-later
// Two zorvane-cloud servers on one PostgreSQL database and one data folder,
// behind the shipped nginx upstream configuration: whatever one server
// takes in, the other serves; push commands, sign-outs and sign-in
// throttling hold across them; nginx spreads requests over both; one
// server killed in the middle of uploads (one of them held half-sent)
// loses nothing that was acknowledged and keeps nothing half-written.
#include "cloudclient.h"
#include "cloudserverprocess.h"
#include "nginxfront.h"
#include "postgres/postgresserver.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

QString auth(const QJsonObject& login)
{
    return "token=" + login.value("token").toString() +
           "&user_id=" + login.value("user_id").toString();
}

// A PNG of size; a large one takes its thumbnail a moment to make.
QByteArray picture(const QSize& size = QSize(320, 200))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    for (int y = 0; y < size.height(); y += 7)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QJsonObject firstCommand(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).array().at(0).toObject().value("data").toObject();
}

} // namespace

// Counts the files renamed into place in every thumbnail folder of a data
// folder: a thumbnail is written to a temporary file and renamed, once per
// making. The 256 folders (a file's id starts with two hex digits) are made
// first, so none is created behind the watch's back.
class ThumbnailWrites {
public:
    explicit ThumbnailWrites(const QString& dataFolder)
    {
        fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (int i = 0; i < 256 && fd >= 0; ++i) {
            const QString folder =
                dataFolder + QStringLiteral("/thumbs/%1").arg(i, 2, 16, QLatin1Char('0'));
            if (!QDir().mkpath(folder) ||
                ::inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_MOVED_TO) < 0)
                watching = false;
        }
    }
    ~ThumbnailWrites()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool ok() const { return fd >= 0 && watching; }
    // How often name was renamed into place since the last call.
    int count(const QString& name)
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0)
                    seen << QString::fromLocal8Bit(event->name);
                p += sizeof(inotify_event) + event->len;
            }
        }
        return seen.count(name);
    }

private:
    int fd = -1;
    bool watching = true;
    QStringList seen;
};

class TestCloudCluster : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void filesAcrossServers();
    void pushAcrossServers();
    void signOutAndThrottlingAcrossServers();
    void killedServerLosesNothingAcknowledged();

private:
    std::unique_ptr<QProcess> poll(const CloudServerProcess& server, const QString& identifier);
    QStringList curl(const QStringList& args) const
    {
        return QStringList{"-sS", "--max-time", "60", "--cacert", front.certificatePath()} + args;
    }

    PostgresServer postgres;
    QTemporaryDir shared;
    QString database;
    CloudServerProcess a, b;
    NginxFront front;
};

void TestCloudCluster::initTestCase()
{
    QString error;
    QVERIFY2(NginxFront::toolsInstalled(error), qPrintable(error));
    QVERIFY2(postgres.start(), qPrintable(postgres.error()));
    database = postgres.createDatabase("cluster");
    QVERIFY(!database.isEmpty());
    QVERIFY2(front.prepare(error), qPrintable(error));
    const QStringList options = {"--database",    database,         "--public-url",
                                 front.outside(), "--poll-timeout", "15"};
    for (CloudServerProcess* server : {&a, &b}) {
        server->setDataDir(shared.path());
        QVERIFY2(server->start(options), qPrintable(server->error()));
    }
    QVERIFY2(front.start(QList<int>{a.port(), b.port()}, error), qPrintable(error));
    const CommandResult added =
        a.command({"user", "add", "ann@example.com", "annpassword", "--database", database});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    // Nothing shows the database's address but the server's own first lines.
    QVERIFY(!a.stderrText().contains("postgresql://"));
}

void TestCloudCluster::cleanupTestCase()
{
    front.stop();
    a.stop();
    b.stop();
}

void TestCloudCluster::filesAcrossServers()
{
    CloudClient viaA(a.port()), viaB(b.port());
    const QJsonObject login = viaA.login("ann@example.com", "annpassword", "{cluster-files}");
    QVERIFY(!login.value("token").toString().isEmpty());

    ThumbnailWrites thumbnails(shared.path());
    QVERIFY(thumbnails.ok());
    // Its thumbnail takes long enough to make that the other server is
    // asked for it meanwhile.
    const QByteArray png = picture(QSize(4000, 3000));
    const QJsonObject up =
        viaB.upload(png, "shot.png", "image/png", "lang=en&" + auth(login)).json();
    QCOMPARE(up.value("success").toString(), QString("true"));
    const QString id = up.value("id").toString();

    // The thumbnail, asked of the other server while the first makes it
    // and then of both in turn until it is there, is made once: by the
    // server that claimed the job.
    const QString thumb = "/t/" + id + ".png";
    int asked = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        (asked++ % 2 ? viaB : viaA).get(thumb).header("Cache-Control").contains("max-age"), 60000);
    const QByteArray made = viaA.get(thumb).body;
    QVERIFY(QImage::fromData(made).width() > 0);
    QCOMPARE(viaB.get(thumb).body, made);

    // The file comes from the other server too.
    const QJsonArray photos = viaA.get("/api/get_last_user_files.php?lang=en&" + auth(login))
                                  .json()
                                  .value("photos")
                                  .toArray();
    QCOMPARE(photos.size(), 1);
    QCOMPARE(photos.at(0).toObject().value("id").toString(), id);
    QCOMPARE(viaA.get("/f/" + id + "/shot.png").body, png);
    QCOMPARE(thumbnails.count(id + ".png"), 1);

    const QJsonObject removed =
        viaB.get("/api/delete_user_files.php?lang=en&file_id=" + id + "&" + auth(login)).json();
    QCOMPARE(removed.value("success").toString(), QString("true"));
    QCOMPARE(viaA.get("/f/" + id + "/shot.png").status, 404);
    QVERIFY(!QFile::exists(shared.path() + "/files/" + id.left(2) + "/" + id));

    // Through nginx, one request after another lands on either server.
    for (int i = 0; i < 4; ++i) {
        QProcess upload;
        upload.start("curl",
                     curl({"-F", "file=@-;filename=n.txt", front.outside() + "api/upload.php"}));
        upload.write(QByteArray("through the proxy ") + QByteArray::number(i));
        upload.closeWriteChannel();
        QVERIFY(upload.waitForFinished(60000));
        const QJsonObject reply = QJsonDocument::fromJson(upload.readAllStandardOutput()).object();
        QCOMPARE(reply.value("success").toString(), QString("true"));
        QCOMPARE(viaA.get(CloudClient::pathOf(reply.value("fileurl").toString())).status, 200);
        QCOMPARE(viaB.get(CloudClient::pathOf(reply.value("fileurl").toString())).status, 200);
    }
}

std::unique_ptr<QProcess> TestCloudCluster::poll(const CloudServerProcess& server,
                                                 const QString& identifier)
{
    auto process = std::make_unique<QProcess>();
    process->start("curl",
                   {"-sS", "--max-time", "60",
                    QStringLiteral("http://127.0.0.1:%1/push/?identifier=").arg(server.port()) +
                        identifier + "&ncrnd=1"});
    return process;
}

void TestCloudCluster::pushAcrossServers()
{
    CloudClient viaA(a.port());
    const QJsonObject laptop = viaA.login("ann@example.com", "annpassword", "{cluster-laptop}");
    const QJsonObject phone = viaA.login("ann@example.com", "annpassword", "{cluster-phone}");
    const QString laptopChannel =
        "zorvane" + laptop.value("user_id").toString() + laptop.value("token").toString();

    // The laptop's poll waits on B; the phone's clipboard goes in through A.
    const int parked = b.parkedPolls();
    auto held = poll(b, laptopChannel);
    QVERIFY(b.waitForParkedPolls(parked + 1, 30000));
    const QJsonObject set =
        viaA.post("/api/clipboard.php?action=set&" + auth(phone), "clipboard=from the phone")
            .json();
    QCOMPARE(set.value("success").toString(), QString("true"));
    QVERIFY(held->waitForFinished(60000));
    const QByteArray delivered = held->readAllStandardOutput();
    QVERIFY2(firstCommand(delivered).value("SetClipboard").toString() == "from the phone",
             delivered.constData());

    // Several commands: in order, each once, whichever server is asked.
    const QString channel = "zorvane" + QString(32, 'c');
    for (const char* text : {"one", "two", "three"}) {
        const CommandResult pushed =
            a.command({"push", channel, "--message", text, "--database", database});
        QVERIFY2(pushed.exitCode == 0, qPrintable(pushed.err));
    }
    QStringList got;
    for (CloudServerProcess* server : {&b, &a, &b, &a}) {
        auto p = poll(*server, channel);
        QVERIFY(p->waitForFinished(60000));
        got << firstCommand(p->readAllStandardOutput()).value("MessageBox").toString();
    }
    QCOMPARE(got, QStringList({"one", "two", "three", ""}));

    // nginx spreads requests: two polls through it wait one on each server.
    const QString spread = "zorvane" + QString(32, 'd');
    const int parkedOnA = a.parkedPolls(), parkedOnB = b.parkedPolls();
    std::vector<std::unique_ptr<QProcess>> fronted;
    for (int i = 0; i < 2; ++i) {
        fronted.push_back(std::make_unique<QProcess>());
        fronted.back()->start("curl", curl({front.outside() + "push/?identifier=" + spread +
                                            "&ncrnd=" + QString::number(i)}));
    }
    QVERIFY(a.waitForParkedPolls(parkedOnA + 1, 30000));
    QVERIFY(b.waitForParkedPolls(parkedOnB + 1, 30000));
    for (const char* text : {"left", "right"})
        QCOMPARE(a.command({"push", spread, "--message", text, "--database", database}).exitCode,
                 0);
    QStringList answered;
    for (auto& p : fronted) {
        QVERIFY(p->waitForFinished(60000));
        answered << firstCommand(p->readAllStandardOutput()).value("MessageBox").toString();
    }
    answered.sort();
    QCOMPARE(answered, QStringList({"left", "right"}));
}

void TestCloudCluster::signOutAndThrottlingAcrossServers()
{
    CloudClient viaA(a.port()), viaB(b.port());
    const QJsonObject login = viaB.login("ann@example.com", "annpassword", "{cluster-out}");
    const QString files = "/api/get_last_user_files.php?lang=en&" + auth(login);
    QCOMPARE(viaA.get(files).json().value("success").toString(), QString("true"));
    QCOMPARE(
        viaA.get("/api/user_logout.php?lang=en&" + auth(login)).json().value("success").toString(),
        QString("true"));
    QCOMPARE(viaA.get(files).json().value("success").toString(), QString("false"));
    QCOMPARE(viaB.get(files).json().value("success").toString(), QString("false"));

    // Wrong passwords sent to both servers in turn count together: the
    // sixth try is held back (a server counting alone would let through
    // nine). A held-back try is not counted, so a slow machine that lets the
    // first short wait pass meets the next, longer one.
    const CommandResult added =
        a.command({"user", "add", "carol@example.com", "carolpassword", "--database", database});
    QCOMPARE(added.exitCode, 0);
    int firstRefusal = 0;
    for (int attempt = 1; attempt <= 8 && !firstRefusal; ++attempt) {
        CloudClient& client = attempt % 2 ? viaA : viaB;
        const HttpReply reply = client.get(
            "/api/login.php?lang=en&email=carol%40example.com&pass=" +
            CloudClient::clientDigest("carol@example.com", "wrong") + "&uuid=%7Bcarol%7D");
        if (reply.status == 429)
            firstRefusal = attempt;
    }
    QVERIFY2(firstRefusal >= 6, qPrintable(QString::number(firstRefusal)));
}

void TestCloudCluster::killedServerLosesNothingAcknowledged()
{
    // Uploads of 2 MiB each through nginx, a few at a time; B is killed
    // while they run. Uploads B had in hand may fail; every one answered
    // with success is kept and served by A.
    QByteArray content(2 * 1024 * 1024, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((static_cast<quint64>(i) * 7919u) >> 3);
    QFile file(front.folder() + "/big.bin");
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    const QByteArray sha = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    QString rows;
    QVERIFY(postgres.psql("cluster", "SELECT COUNT(*) FROM files", &rows));
    const int rowsBefore = rows.trimmed().toInt();
    QCOMPARE(a.storedFileCount(), rowsBefore);

    // An upload B holds in the middle of its body when it dies: sent to B
    // itself, half of a 1.5 MiB file, until B has begun writing it down.
    const int heldSize = 3 * 512 * 1024;
    const QByteArray head =
        QByteArray("--") + CloudClient::kBoundary +
        "\r\nContent-Disposition: form-data; name=\"file\"; "
        "filename=\"held.bin\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    const QByteArray tail = QByteArray("\r\n--") + CloudClient::kBoundary + "--\r\n";
    QTcpSocket held;
    held.connectToHost("127.0.0.1", quint16(b.port()));
    QVERIFY(held.waitForConnected(10000));
    held.write("POST /api/upload.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
               "Content-Type: multipart/form-data; boundary=" +
               QByteArray(CloudClient::kBoundary) +
               "\r\nContent-Length: " + QByteArray::number(head.size() + heldSize + tail.size()) +
               "\r\n\r\n" + head + content.left(heldSize / 2));
    // Each server writes its uploads in progress in a folder of its own
    // under tmp/.
    const auto partWritten = [&] {
        QDirIterator it(shared.path() + "/tmp", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (QFileInfo(it.next()).size() >= 256 * 1024)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT((held.flush(), partWritten()), 30000);

    std::vector<std::unique_ptr<QProcess>> uploads;
    auto startUpload = [&] {
        auto p = std::make_unique<QProcess>();
        p->start("curl",
                 curl({"--limit-rate", "4M", "-F", "file=@" + file.fileName() + ";filename=big.bin",
                       front.outside() + "api/upload.php"}));
        uploads.push_back(std::move(p));
    };
    for (int i = 0; i < 12; ++i)
        startUpload();
    // Some are done, others still sending: now B goes.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::count_if(uploads.begin(), uploads.end(),
                      [](const auto& p) { return p->state() == QProcess::NotRunning; }) >= 2,
        60000);
    b.kill9();
    for (int i = 0; i < 6; ++i)
        startUpload();
    QStringList kept;
    int failed = 0;
    for (auto& p : uploads) {
        QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(120000));
        const QJsonObject reply = QJsonDocument::fromJson(p->readAllStandardOutput()).object();
        if (reply.value("success").toString() == "true")
            kept << CloudClient::pathOf(reply.value("fileurl").toString());
        else
            ++failed;
    }
    // Those started after the kill all went to A.
    QVERIFY2(kept.size() >= 6,
             qPrintable(QString("%1 kept, %2 failed").arg(kept.size()).arg(failed)));
    CloudClient viaA(a.port());
    for (const QString& link : kept) {
        qint64 size = 0;
        QCOMPARE(viaA.fetchSha256(link, nullptr, &size), sha);
        QCOMPARE(size, qint64(content.size()));
    }

    // The held upload failed: no answer, no record, no stored bytes.
    QTRY_COMPARE_WITH_TIMEOUT(held.state(), QAbstractSocket::UnconnectedState, 30000);
    QVERIFY2(!held.readAll().contains("\"success\":\"true\""), "the held upload was answered");
    QString heldRows;
    QVERIFY(postgres.psql(
        "cluster", QString("SELECT COUNT(*) FROM files WHERE size = %1").arg(heldSize), &heldRows));
    QCOMPARE(heldRows.trimmed(), QString("0"));
    // Every record has its whole file. A file B had moved in but not
    // recorded when it died has no record: it is never served (and goes
    // when a server starts after it has aged).
    QString ids;
    QVERIFY(postgres.psql("cluster", "SELECT id FROM files", &ids));
    const QStringList recorded = ids.split('\n', Qt::SkipEmptyParts).replaceInStrings(" ", "");
    QVERIFY(recorded.size() >= rowsBefore + kept.size());
    QDirIterator stored(shared.path() + "/files", QDir::Files, QDirIterator::Subdirectories);
    QStringList onDisk;
    while (stored.hasNext()) {
        const QFileInfo f(stored.next());
        QVERIFY2(f.size() != heldSize && f.size() != heldSize / 2, qPrintable(f.fileName()));
        onDisk << f.fileName();
    }
    for (const QString& id : recorded)
        QVERIFY2(onDisk.contains(id), qPrintable(id));
    for (const QString& id : onDisk)
        if (!recorded.contains(id))
            QCOMPARE(viaA.get("/f/" + id + "/big.bin").status, 404);
}

QTEST_GUILESS_MAIN(TestCloudCluster)
#include "tst_cloudcluster.moc"
