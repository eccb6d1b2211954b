// SPDX-License-Identifier: GPL-3.0-or-later
// What an uploader controls about a link: expiry (with the sweep), view
// limits, a password, a delete link, the share page for chat previews, a
// storage quota; and a data folder from before these rules still serves.
#include "cloudclient.h"
#include "cloudserverprocess.h"
#include "postgres/postgresserver.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// A solid 64x40 image encoded as PNG in memory serves as the uploaded file, so tests can compare
// the served bytes with what was sent.
QByteArray pngBytes()
{
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The app's multipart body with sharing fields before the file.
QByteArray formWithRules(const QMap<QString, QString>& fields, const QByteArray& content,
                         const QString& name)
{
    QByteArray body;
    // Each field becomes its own part under the shared boundary. QMap iterates in key order, so
    // max_views comes before password. With no fields, the body is just the file part.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        body += "--" + QByteArray(CloudClient::kBoundary) +
                "\r\nContent-Disposition: form-data; name=\"" + it.key().toUtf8() + "\"\r\n\r\n" +
                it.value().toUtf8() + "\r\n";
    QByteArray file = CloudClient::appBody(content, name, "image/png");
    return body + file;
}

// The content of <meta property|name="key" content="...">.
QString metaTag(const QByteArray& html, const QString& key)
{
    // The pattern needs this exact attribute order and double quotes. The key is escaped so that
    // characters such as ':' match literally.
    const QRegularExpression re("<meta (?:property|name)=\"" + QRegularExpression::escape(key) +
                                "\" content=\"([^\"]*)\">");
    const auto m = re.match(QString::fromUtf8(html));
    // With no match the result is an empty string, which the tests use to show that a tag is
    // absent. Only &amp; is turned back into &.
    return m.hasMatch() ? m.captured(1).replace("&amp;", "&") : QString();
}

} // namespace

// One SQLite-backed server is started in initTestCase. A PostgreSQL-backed one starts lazily for
// the rows that need it. token and userId come from ann's sign-in and feed signedIn().
class TestCloudSharing : public QObject {
    Q_OBJECT

    CloudServerProcess server;
    // The same server on a PostgreSQL database, for the cases that race.
    PostgresServer postgres;
    // This server is started only by the first postgresql row in serverOf and is reused
    // afterwards.
    CloudServerProcess onPostgres;
    // The database name stays empty until it is created, so an empty name means the PostgreSQL
    // side has not been set up yet.
    QString database;
    QString token, userId;
    // The picture is computed once per test object and is what upload() sends.
    const QByteArray picture = pngBytes();

    // Uploads always go to the SQLite server. fields become form parts, and query is appended
    // after lang=en.
    QJsonObject upload(const QMap<QString, QString>& fields, const QString& query = QString())
    {
        CloudClient client(server.port());
        return client
            .post("/api/upload.php?lang=en" + query, formWithRules(fields, picture, "shot.png"),
                  QString("multipart/form-data; boundary=") + CloudClient::kBoundary)
            .json();
    }
    // The suffix starts with '&', so it must follow another parameter, hence the x=1 in some URLs.
    QString signedIn() const { return "&token=" + token + "&user_id=" + userId; }
    void backends()
    {
        // Two rows, so each data-driven test runs once per database backend.
        QTest::addColumn<bool>("postgresql");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgresql") << true;
    }
    // The server of a row of backends(), and the options its commands need.
    CloudServerProcess* serverOf(bool postgresql, QStringList& options)
    {
        // For SQLite, options is left untouched, so callers pass in an empty list.
        if (!postgresql)
            return &server;
        // If the PostgreSQL setup fails, database stays empty, so the next row tries again. The
        // caller reports postgres.error() and onPostgres.error().
        if (database.isEmpty()) {
            if (!postgres.start())
                return nullptr;
            database = postgres.createDatabase("sharing");
            if (database.isEmpty() || !onPostgres.start({"--database", database}))
                return nullptr;
        }
        // These options make server commands act on the PostgreSQL database instead of the default
        // one.
        options = QStringList{"--database", database};
        return &onPostgres;
    }
    int storedFiles() const
    {
        int count = 0;
        // Regular files are counted recursively under files/, to show that a refused upload wrote
        // nothing.
        QDirIterator it(server.dataDir() + "/files", QDir::Files, QDirIterator::Subdirectories);
        for (; it.hasNext(); it.next())
            ++count;
        return count;
    }
    QString diskPath(const QString& id) const
    {
        // Files are sharded by the first two characters of their id; for example, id 0123… lives
        // at files/01/0123….
        return server.dataDir() + "/files/" + id.left(2) + "/" + id;
    }

private slots:
    void initTestCase()
    {
        // A one-second sweep interval lets expired files vanish well inside the 10 s wait of the
        // sweep test.
        QVERIFY(server.start({"--sweep-interval", "1"}));
        QCOMPARE(server.command({"user", "add", "ann@example.com", "annpassword"}).exitCode, 0);
        const QJsonObject login =
            CloudClient(server.port()).login("ann@example.com", "annpassword");
        token = login.value("token").toString();
        userId = login.value("user_id").toString();
        // Every signed-in test depends on this token.
        QVERIFY(!token.isEmpty());
    }

    void rulesAreCheckedBeforeAnythingIsStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        // Each row gives a field, a bad value and a substring the error must contain.
        QTest::newRow("expiry not a number") << "expires_in"
                                             << "soon"
                                             << "expires_in must";
        QTest::newRow("expiry zero") << "expires_in"
                                     << "0"
                                     << "expires_in must";
        QTest::newRow("expiry negative") << "expires_in"
                                         << "-5"
                                         << "expires_in must";
        QTest::newRow("expiry too far") << "expires_in"
                                        << "99999999999"
                                        << "expires_in must";
        QTest::newRow("views zero") << "max_views"
                                    << "0"
                                    << "max_views must";
        QTest::newRow("views with a sign") << "max_views"
                                           << "+3"
                                           << "max_views must";
        QTest::newRow("password too long") << "password" << QString(300, 'p') << "longer than";
    }
    void rulesAreCheckedBeforeAnythingIsStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, error);
        const int before = storedFiles();
        // Each bad rule is tried twice, once as a multipart part and once as a percent-encoded
        // query parameter, and both must be refused.
        for (const bool asQuery : {false, true}) {
            const QJsonObject reply = asQuery
                                          ? upload({}, "&" + field + "=" + CloudClient::enc(value))
                                          : upload({{field, value}});
            QCOMPARE(reply.value("success").toString(), QString("false"));
            QVERIFY2(reply.value("error").toString().contains(error),
                     qPrintable(reply.value("error").toString()));
        }
        // None of the refused uploads left a file on disk.
        QCOMPARE(storedFiles(), before);
    }

    void aPlainUploadKeepsItsLinksAndGetsTheNewOnes()
    {
        const QJsonObject reply = upload({});
        QCOMPARE(reply.value("success").toString(), QString("true"));
        // The reply keys the app already reads must still be present and non-empty.
        for (const char* old : {"fileurl", "id", "thumbnail", "original_filename", "size"})
            QVERIFY(!reply.value(old).toString().isEmpty());
        // toString() gives empty for an absent or empty key, so without rules these carry no
        // value.
        QCOMPARE(reply.value("expires_at").toString(), QString());
        QCOMPARE(reply.value("max_views").toString(), QString());
        const QString id = reply.value("id").toString();
        QCOMPARE(reply.value("share_url").toString(), server.baseUrl() + "s/" + id);
        // The delete link is the id followed by 32 lowercase hex characters.
        QVERIFY(QRegularExpression("^" + QRegularExpression::escape(server.baseUrl()) + "d/" + id +
                                   "/[0-9a-f]{32}$")
                    .match(reply.value("delete_url").toString())
                    .hasMatch());
        CloudClient client(server.port());
        // Without a view limit, repeated fetches keep serving.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(client.get(reply.value("fileurl").toString()).status, 200);
    }

    void theLastViewIsServedAndTheNextIsGone()
    {
        const QJsonObject reply = upload({{"max_views", "2"}});
        QCOMPARE(reply.value("max_views").toString(), QString("2"));
        const QString url = reply.value("fileurl").toString(), id = reply.value("id").toString();
        CloudClient client(server.port());
        // Its thumbnail shows it without a view: it opens only with the key
        // the uploader got.
        const QString thumb = reply.value("thumbnail").toString();
        // The bare thumbnail path and a thumbnail with a wrong key both answer 404.
        QCOMPARE(client.get(server.baseUrl() + "t/" + id + ".png").status, 404);
        QCOMPARE(client.get(thumb.section('?', 0, 0) + "?key=" + QString(32, '0')).status, 404);
        // The share page, the thumbnail and a HEAD use up no view.
        const QByteArray head = "HEAD " + CloudClient::pathOf(url).toUtf8() +
                                " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
        for (int i = 0; i < 3; ++i)
            QCOMPARE(CloudClient::raw(server.port(), head).status, 200);
        QCOMPARE(client.get(reply.value("share_url").toString()).status, 200);
        QCOMPARE(client.get(thumb).status, 200);
        // This is the first of the two views, and the file stays on disk after it.
        QCOMPARE(client.get(url).body, picture);
        QVERIFY(QFile::exists(diskPath(id)));
        // The last view is still served in full, marked as not to be cached.
        const HttpReply last = client.get(url);
        QCOMPARE(last.status, 200);
        QCOMPARE(last.body, picture);
        QCOMPARE(last.header("Cache-Control"), QString("private, no-store"));
        // Once the last view is served, the stored file is removed from disk.
        QVERIFY(!QFile::exists(diskPath(id)));
        // The file URL, its share page and its thumbnail all answer 410 Gone afterwards.
        QCOMPARE(client.get(url).status, 410);
        QCOMPARE(client.get(reply.value("share_url").toString()).status, 410);
        QCOMPARE(client.get(thumb).status, 410);
    }

    // Whatever a Range asks, a view-limited file's bytes go out once per
    // allowed view, also behind its password.
    void rangesTakeAViewOfALimitedFile_data()
    {
        QTest::addColumn<QString>("range");
        QTest::newRow("suffix") << "bytes=-999999999";
        QTest::newRow("leading zero") << "bytes=00-";
        QTest::newRow("from the second byte") << "bytes=1-";
        QTest::newRow("two ranges") << "bytes=0-0,1-";
        QTest::newRow("whole file") << "bytes=0-";
    }
    void rangesTakeAViewOfALimitedFile()
    {
        QFETCH(QString, range);
        // Each Range shape is tried on a plain upload and on a password-protected one.
        for (const bool guarded : {false, true}) {
            QMap<QString, QString> rules = {{"max_views", "2"}};
            if (guarded)
                rules.insert("password", "pw");
            const QJsonObject reply = upload(rules);
            const QString url = reply.value("fileurl").toString();
            CloudClient client(server.port());
            int copies = 0;
            bool whole = true;
            // A two-view file gets six tries: two are served and four are refused with 410.
            for (int i = 0; i < 6; ++i) {
                const HttpReply got =
                    guarded ? client.post(url, "password=pw", "application/x-www-form-urlencoded",
                                          {{"Range", range}})
                            : client.get(url, {{"Range", range}});
                if (got.status == 410)
                    continue;
                QVERIFY2(got.status == 200 || got.status == 206, qPrintable(range));
                ++copies;
                // Sent whole, saying that ranges are not taken.
                whole = whole && got.status == 200 && got.body == picture &&
                        got.header("Accept-Ranges") == "none";
            }
            // Exactly two copies, each one whole, and the URL stays gone afterwards.
            QCOMPARE(copies, 2);
            QVERIFY(whole);
            QCOMPARE(client.get(url).status, 410);
        }
    }

    // Viewers side by side: exactly one gets a file of one view, and those
    // refused do not take it from that one.
    void aSingleViewGoesToExactlyOneOfManyAtOnce_data() { backends(); }
    void aSingleViewGoesToExactlyOneOfManyAtOnce()
    {
        QFETCH(bool, postgresql);
        QStringList options;
        CloudServerProcess* host = serverOf(postgresql, options);
        // host is null when the PostgreSQL setup failed.
        QVERIFY2(host, qPrintable(postgres.error() + onPostgres.error()));
        for (int round = 0; round < 8; ++round) {
            // An anonymous one-view upload, with the limit passed as a query parameter.
            const QString url =
                CloudClient(host->port())
                    .post("/api/upload.php?max_views=1", formWithRules({}, picture, "one.png"),
                          QString("multipart/form-data; boundary=") + CloudClient::kBoundary)
                    .json()
                    .value("fileurl")
                    .toString();
            QVERIFY(!url.isEmpty());
            std::atomic<int> copies{0}, refused{0};
            std::vector<std::thread> threads;
            for (int i = 0; i < 16; ++i)
                threads.emplace_back([&] {
                    const HttpReply r = CloudClient(host->port()).get(url);
                    // The bool adds 0 or 1.
                    copies += r.status == 200 && r.body == picture;
                    refused += r.status == 410;
                });
            for (auto& t : threads)
                t.join();
            // Exactly one copy, and the other 15 answers are all 410, with no other status.
            QCOMPARE(copies.load(), 1);
            QCOMPARE(refused.load(), 15);
        }
    }

    void theSweepRemovesExpiredFilesNobodyAsksFor()
    {
        const QJsonObject reply = upload({{"expires_in", "2"}});
        const qint64 expires = reply.value("expires_at").toString().toLongLong();
        // expires_at is a string of epoch seconds and must lie within one second of now plus 2.
        QVERIFY(qAbs(expires - QDateTime::currentSecsSinceEpoch() - 2) <= 1);
        const QString id = reply.value("id").toString();
        QVERIFY(QFile::exists(diskPath(id)));
        // QTRY keeps checking for up to 10 s. The file must disappear even though no request asks
        // for it.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(diskPath(id)), 10000);
        CloudClient client(server.port());
        QCOMPARE(client.get(reply.value("fileurl").toString()).status, 410);
    }

    // A file's pages speak the language the browser asks for.
    void theFilesPagesSpeakTheBrowsersLanguage()
    {
        // A password-protected upload limited to three views.
        const QJsonObject reply = upload({{"password", "s3cret pass"}, {"max_views", "3"}});
        const QString file = reply.value("fileurl").toString();
        const QString remove = reply.value("delete_url").toString();
        CloudClient client(server.port());
        // The q-values rank Russian first, so Russian pages are expected.
        const QMap<QString, QString> ru = {{"Accept-Language", "ru-RU,ru;q=0.9,en;q=0.5"}};
        const QMap<QString, QString> de = {{"Accept-Language", "de-DE"}};
        const QString form = "application/x-www-form-urlencoded";
        auto text = [](const HttpReply& r) { return QString::fromUtf8(r.body); };

        // The German share page shows the protected notice and three remaining views.
        const QString share = text(client.get(reply.value("share_url").toString(), de));
        QVERIFY2(share.contains("<html lang=\"de\">"), qPrintable(share));
        QVERIFY(share.contains(QString::fromUtf8("Diese Datei ist durch ein Passwort geschützt.")));
        QVERIFY(share.contains("verbleibende Aufrufe: 3"));
        QVERIFY(share.contains(QString::fromUtf8(">Datei öffnen</a>")));
        // Fetching the file without a password gives the form in Russian, naming the file.
        const QString asked = text(client.get(file, ru));
        QVERIFY(asked.contains("<html lang=\"ru\">"));
        QVERIFY(asked.contains(QString::fromUtf8("Файл shot.png защищён паролем.")));
        // A wrong password gives the form again, with the error paragraph in Russian.
        const QString wrong = text(client.post(file, "password=wrong", form, ru));
        QVERIFY2(wrong.contains(QString::fromUtf8("<p class=\"error\">Неверный пароль.</p>")),
                 qPrintable(wrong));
        // A GET on the delete link shows a confirmation page in German and deletes nothing.
        const QString askDelete = text(client.get(remove, de));
        QVERIFY(askDelete.contains(QString::fromUtf8("shot.png endgültig löschen?")));
        QVERIFY(askDelete.contains(QString::fromUtf8(">Löschen</button>")));
        // A POST with an empty body to the delete link deletes the file and answers in Russian.
        QVERIFY(
            text(client.post(remove, "", form, ru)).contains(QString::fromUtf8("Файл удалён.")));
        // The file then answers 410 with a German notice.
        const HttpReply gone = client.get(file, de);
        QCOMPARE(gone.status, 410);
        QVERIFY(text(gone).contains(QString::fromUtf8("Datei nicht mehr verfügbar")));
    }

    void aPasswordGuardsTheFileAndItsThumbnail()
    {
        // The upload is signed in, so it appears in the owner's file list.
        const QJsonObject reply = upload({{"password", "s3cret pass"}}, signedIn());
        QCOMPARE(reply.value("protected").toString(), QString("1"));
        const QString url = reply.value("fileurl").toString();
        CloudClient client(server.port());
        // Without a password the answer is 401 with a password form; the first 16 bytes of the
        // picture, checked as a sample, must not appear.
        const HttpReply asked = client.get(url);
        QCOMPARE(asked.status, 401);
        QVERIFY(asked.body.contains("type=\"password\""));
        QVERIFY(!asked.body.contains(picture.left(16)));
        // Its thumbnail opens with the key the uploader got, to nobody else.
        const QString thumb = reply.value("thumbnail").toString();
        // The thumbnail without its key is 404; with the key the uploader got, it is 200.
        QCOMPARE(client.get(thumb.section('?', 0, 0)).status, 404);
        QCOMPARE(client.get(thumb).status, 200);
        QCOMPARE(client.post(url, "password=wrong").status, 403);
        // "+" decodes to a space in form encoding, so this matches "s3cret pass".
        const HttpReply opened = client.post(url, "password=s3cret+pass");
        QCOMPARE(opened.status, 200);
        QCOMPARE(opened.body, picture);
        // The owner's list carries a thumbnail link that opens.
        const QJsonObject list = client.get("/api/get_last_user_files.php?x=1" + signedIn()).json();
        QJsonObject entry;
        // The entry stays empty if the id is missing, which then fails the checks below.
        for (const QJsonValue& v : list.value("photos").toArray())
            if (v.toObject().value("id") == reply.value("id"))
                entry = v.toObject();
        QCOMPARE(entry.value("protected").toString(), QString("1"));
        QCOMPARE(client.get(entry.value("image").toString()).status, 200);
        // Inserting a 0 after "key=" alters the key, so the thumbnail answers 404.
        QCOMPARE(client.get(entry.value("image").toString().replace("key=", "key=0")).status, 404);
    }

    void passwordGuessesAreThrottled()
    {
        const QString url = upload({{"password", "right"}}).value("fileurl").toString();
        CloudClient client(server.port());
        int refused = 0;
        // Eight wrong guesses from one client: each is either a 403 check or a 429 with a positive
        // Retry-After.
        for (int i = 0; i < 8; ++i) {
            const HttpReply guess = client.post(url, "password=guess" + QByteArray::number(i));
            if (guess.status == 429) {
                QVERIFY(guess.header("Retry-After").toInt() > 0);
                ++refused;
            } else {
                QCOMPARE(guess.status, 403);
            }
        }
        // Throttling must have refused at least three of the eight guesses.
        QVERIFY(refused >= 3);
        // The right password waits too once the file is blocked.
        QCOMPARE(client.post(url, "password=right").status, 429);
    }

    // Strangers guessing from many addresses do not lock a file for the
    // people it was given to: more wrong guesses than one file allowed from
    // anywhere before, each from an address of its own, and the right
    // password still opens it; one address that keeps guessing is held.
    void strangersDoNotLockAFileForItsRecipients_data() { backends(); }
    void strangersDoNotLockAFileForItsRecipients()
    {
        QFETCH(bool, postgresql);
        QStringList options;
        CloudServerProcess* host = serverOf(postgresql, options);
        QVERIFY2(host, qPrintable(postgres.error() + onPostgres.error()));
        // The password goes in the query string; pathOf keeps only the path for the posts below.
        const QString url = CloudClient::pathOf(
            CloudClient(host->port())
                .post("/api/upload.php?lang=en&password=right", formWithRules({}, picture, "p.png"),
                      QString("multipart/form-data; boundary=") + CloudClient::kBoundary)
                .json()
                .value("fileurl")
                .toString());
        QVERIFY(!url.isEmpty());
        // Each guess uses a new client, and X-Forwarded-For sets the address the server counts
        // against.
        const auto guess = [&](const QString& address, const QByteArray& password) {
            return CloudClient(host->port())
                .post(url, "password=" + password, "application/x-www-form-urlencoded",
                      {{"X-Forwarded-For", address}})
                .status;
        };
        constexpr int kStrangers = 55; // one file from anywhere was held after 50
        std::atomic<int> wrong{0}, unexpected{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back([&, t] {
                for (int i = t; i < kStrangers; i += 2) {
                    const int status = guess("203.0.113." + QString::number(i + 1), "guess");
                    // One guess per address: checked, or turned away while
                    // the other thread's hash runs.
                    wrong += status == 403;
                    unexpected += status != 403 && status != 503;
                }
            });
        for (auto& t : threads)
            t.join();
        QCOMPARE(unexpected.load(), 0);
        // With 55 guesses, more than 50 must actually have been checked, even with some turned
        // away with 503.
        QVERIFY2(wrong > 50, qPrintable(QString::number(wrong)));
        // The right password from a fresh address still opens the file.
        QCOMPARE(guess("203.0.113.200", "right"), 200);
        // Each address is still held on its own: after its 5 wrong guesses
        // it waits (1 s, then twice as long each time), so a refusal comes
        // within a few more tries however slow the hashing is.
        int checked = 0, status = 403;
        // Up to 12 tries from one address, stopping at the first 429.
        for (int i = 0; i < 12 && status != 429; ++i) {
            status = guess("203.0.113.201", "guess");
            checked += status == 403;
        }
        QCOMPARE(status, 429);
        // At least five guesses were checked and wrong before this address was held.
        QVERIFY2(checked >= 5, qPrintable(QString::number(checked)));
    }

    // Password tries that arrive together: each is counted before its check,
    // so no more than one address's allowance is checked, on a file as on a
    // sign-in; and every hash (file passwords on upload and on the form,
    // sign-ins) passes one bounded gate, so the memory stays small.
    void tryingPasswordsSideBySideIsBounded()
    {
        QCOMPARE(server.command({"user", "add", "bob@example.com", "bobpassword"}).exitCode, 0);
        const QString url = upload({{"password", "right"}}).value("fileurl").toString();
        // The wrong sign-in sends the client digest of a wrong password, with the e-mail
        // percent-encoded.
        const QString wrongSignIn = "/api/login.php?email=bob%40example.com&pass=" +
                                    CloudClient::clientDigest("bob@example.com", "wrong") +
                                    "&ver=203&lang=en";
        // Resetting the peak memory mark means peakRssKb covers only this burst.
        QVERIFY(server.resetPeakRss());
        constexpr int kEach = 16;
        constexpr int kAllowed = 5; // failures of one address on one account or file
        std::atomic<int> guessesChecked{0}, signInsChecked{0}, protectedUploads{0}, other{0};
        std::vector<std::thread> threads;
        // 48 threads, and i % 3 picks the kind: 16 file guesses from .7, 16 sign-ins from .8, and
        // 16 uploads, each from its own address.
        for (int i = 0; i < 3 * kEach; ++i)
            threads.emplace_back([&, i] {
                CloudClient client(server.port());
                if (i % 3 == 0) {
                    const HttpReply r =
                        client.post(url, "password=guess", "application/x-www-form-urlencoded",
                                    {{"X-Forwarded-For", "198.51.100.7"}});
                    // Checked and wrong, held back, or turned away while
                    // the gate is full: nothing else.
                    guessesChecked += r.status == 403;
                    other += r.status != 403 && r.status != 429 && r.status != 503;
                } else if (i % 3 == 1) {
                    const QJsonObject r =
                        client.get(wrongSignIn, {{"X-Forwarded-For", "198.51.100.8"}}).json();
                    // A sign-in counts as checked only when the server reports the wrong-password
                    // error.
                    signInsChecked += r.value("error").toString() == "Wrong e-mail or password.";
                } else {
                    const QJsonObject r =
                        client
                            .post("/api/upload.php?password=p" + QString::number(i),
                                  formWithRules({}, picture, "p.png"),
                                  QString("multipart/form-data; boundary=") +
                                      CloudClient::kBoundary,
                                  {{"X-Forwarded-For", "198.51.100." + QString::number(i)}})
                            .json();
                    protectedUploads += r.value("protected").toString() == "1";
                }
            });
        for (auto& t : threads)
            t.join();
        // Argon2id takes 64 MiB a hash: two at a time, not dozens.
        const qint64 peakMb = server.peakRssKb() / 1024;
        const QString figures = QString("file guesses checked %1, sign-ins checked %2, "
                                        "protected uploads %3, peak %4 MB")
                                    .arg(guessesChecked)
                                    .arg(signInsChecked)
                                    .arg(protectedUploads)
                                    .arg(peakMb);
        // The figures are printed even when the test passes.
        qInfo("%s", qPrintable(figures));
        // Which of them get through side by side depends on the machine's
        // speed (the gate turns away what it cannot hold, and a loaded
        // machine may turn away every try of one kind); never more than the
        // allowance.
        QVERIFY2(guessesChecked <= kAllowed && other == 0 && signInsChecked <= kAllowed &&
                     peakMb < 400,
                 qPrintable(figures));
        // Alone, a protected upload goes through the gate.
        QCOMPARE(upload({{"password", "alone"}}).value("protected").toString(), QString("1"));
        // Alone, from an address of its own, a wrong guess is checked.
        QCOMPARE(CloudClient(server.port())
                     .post(url, "password=guess", "application/x-www-form-urlencoded",
                           {{"X-Forwarded-For", "198.51.100.250"}})
                     .status,
                 403);
        // The rightful password still opens the file from another address.
        QCOMPARE(CloudClient(server.port())
                     .post(url, "password=right", "application/x-www-form-urlencoded",
                           {{"X-Forwarded-For", "198.51.100.200"}})
                     .status,
                 200);
    }

    void theDeleteLinkAsksThenDeletesWithoutASignIn()
    {
        const QJsonObject reply = upload({});
        const QString link = reply.value("delete_url").toString();
        const QString url = reply.value("fileurl").toString(), id = reply.value("id").toString();
        CloudClient client(server.port());
        // Fetching the link (as a chat preview would) deletes nothing.
        const HttpReply page = client.get(link);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("method=\"post\""));
        QCOMPARE(client.get(url).status, 200);
        QString wrong = link;
        // The last four characters of the secret are overwritten, so the delete is refused and the
        // file keeps serving.
        wrong.replace(wrong.size() - 4, 4, "0000");
        const QJsonObject refused =
            client.post(wrong, QByteArray(), "text/plain", {{"Accept", "application/json"}}).json();
        QCOMPARE(refused.value("success").toString(), QString("false"));
        QCOMPARE(client.get(url).status, 200);
        const QJsonObject deleted =
            client.post(link, QByteArray(), "text/plain", {{"Accept", "application/json"}}).json();
        QCOMPARE(deleted.value("success").toString(), QString("true"));
        // After the delete, the file is gone from disk and its URL answers 410.
        QVERIFY(!QFile::exists(diskPath(id)));
        QCOMPARE(client.get(url).status, 410);
        const QJsonObject again =
            client.post(link, QByteArray(), "text/plain", {{"Accept", "application/json"}}).json();
        // A second delete reports that the file is already gone.
        QCOMPARE(again.value("error").toString(), QString("The file is already gone."));
        // The secret never reaches the request log, however the path is
        // spelled, nor from a Referer; nor does a thumbnail's key.
        const QString secret = link.section('/', -1);
        const QString other = upload({}).value("delete_url").toString();
        const QString otherSecret = other.section('/', -1);
        const QString otherPath = CloudClient::pathOf(other);
        // The other link is fetched with an extra leading slash and, below, with 'd'
        // percent-encoded as %64; both are served, so both spellings reach the log.
        QCOMPARE(client.get("/" + otherPath).status, 200);
        QCOMPARE(client.get(QString(otherPath).replace("/d/", "/%64/")).status, 200);
        // The Referer carries the other secret. The answer is 410 because this id was deleted
        // above.
        QCOMPARE(client.get("/s/" + id, {{"Referer", "http://x.org//d/" + id + "/" + otherSecret}})
                     .status,
                 410);
        const QString guarded = upload({{"password", "pw"}}, signedIn()).value("id").toString();
        QString thumb;
        const QJsonObject list = client.get("/api/get_last_user_files.php?x=1" + signedIn()).json();
        for (const QJsonValue& v : list.value("photos").toArray())
            if (v.toObject().value("id").toString() == guarded)
                thumb = v.toObject().value("image").toString();
        // The thumbnail key comes from the owner's list; fetching it puts its path in the log.
        const QString key = thumb.section("key=", 1);
        QCOMPARE(key.size(), 32);
        QCOMPARE(client.get(thumb).status, 200);
        QFile log(server.dataDir() + "/requests.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        // No delete secret and no thumbnail key appears anywhere in the log.
        for (const QString& hidden : {secret, otherSecret, key})
            QVERIFY2(!logged.contains(hidden.toUtf8()), qPrintable(hidden));
        // Delete paths are logged with the secret replaced by [redacted].
        QVERIFY(logged.contains("/d/" + id.toUtf8() + "/[redacted]"));
    }

    void theSharePagePreviewsThePicture()
    {
        const QJsonObject reply = upload({});
        CloudClient client(server.port());
        const HttpReply page = client.get(reply.value("share_url").toString());
        QCOMPARE(page.status, 200);
        QCOMPARE(metaTag(page.body, "og:title"), QString("shot.png"));
        QCOMPARE(metaTag(page.body, "og:image"), reply.value("thumbnail").toString());
        QCOMPARE(metaTag(page.body, "twitter:card"), QString("summary_large_image"));
        QCOMPARE(metaTag(page.body, "og:url"), reply.value("share_url").toString());
        // The description starts with the MIME type followed by a comma.
        QVERIFY(metaTag(page.body, "og:description").startsWith("image/png, "));
        // A protected file's page shows nothing of it.
        const QJsonObject guarded = upload({{"password", "x"}});
        const HttpReply closed = client.get(guarded.value("share_url").toString());
        // A protected file's page has no image tag and falls back to the plain summary card.
        QCOMPARE(metaTag(closed.body, "og:image"), QString());
        QCOMPARE(metaTag(closed.body, "twitter:card"), QString("summary"));
    }

    void theQuotaRefusesWhatDoesNotFit()
    {
        QCOMPARE(server.command({"user", "quota", "ann@example.com", "12G"}).exitCode, 0);
        // An unreadable size such as "lots" makes the command exit with code 2.
        QCOMPARE(server.command({"user", "quota", "ann@example.com", "lots"}).exitCode, 2);
        CloudClient client(server.port());
        const QJsonObject info = client.get("/api/get_user_info.php?x=1" + signedIn()).json();
        // 12G is 12 << 30, that is 12884901888 bytes.
        QCOMPARE(info.value("storage_quota").toString(), QString::number(12LL << 30));
        const qint64 used = info.value("storage_used").toString().toLongLong();
        // A quota of used + picture + 10 fits exactly one more picture. After it, used grows by
        // the picture's size, and a second one needs more than the 10 bytes left.
        QCOMPARE(server
                     .command({"user", "quota", "ann@example.com",
                               QString::number(used + picture.size() + 10)})
                     .exitCode,
                 0);
        QCOMPARE(upload({}, signedIn()).value("success").toString(), QString("true"));
        const QJsonObject full = upload({}, signedIn());
        QCOMPARE(full.value("success").toString(), QString("false"));
        QVERIFY2(full.value("error").toString().startsWith("Your storage is full"),
                 qPrintable(full.value("error").toString()));
        // Anonymous uploads have no quota.
        QCOMPARE(upload({}).value("success").toString(), QString("true"));
        // "none" removes the quota, so signed-in uploads succeed again.
        QCOMPARE(server.command({"user", "quota", "ann@example.com", "none"}).exitCode, 0);
        QCOMPARE(upload({}, signedIn()).value("success").toString(), QString("true"));
    }

    // Uploads that arrive together cannot pass the quota together.
    void theQuotaHoldsAgainstUploadsSideBySide_data() { backends(); }
    void theQuotaHoldsAgainstUploadsSideBySide()
    {
        QFETCH(bool, postgresql);
        QStringList options;
        CloudServerProcess* host = serverOf(postgresql, options);
        QVERIFY2(host, qPrintable(postgres.error() + onPostgres.error()));
        const QStringList add = {"user", "add", "carol@example.com", "carolpassword"};
        // options makes the commands act on the PostgreSQL database when that row runs.
        QCOMPARE(host->command(add + options).exitCode, 0);
        // The quota is 1,000,000 bytes and each upload is 400,000: two fit at 800,000, and a third
        // would reach 1,200,000.
        const QStringList quota = {"user", "quota", "carol@example.com", "1000000"};
        QCOMPARE(host->command(quota + options).exitCode, 0);
        const QJsonObject login =
            CloudClient(host->port()).login("carol@example.com", "carolpassword");
        const QString auth = "&token=" + login.value("token").toString() +
                             "&user_id=" + login.value("user_id").toString();
        const QByteArray body = formWithRules({}, QByteArray(400 * 1000, 'q'), "big.bin");
        std::atomic<int> stored{0}, full{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 20; ++i)
            threads.emplace_back([&] {
                const QJsonObject r =
                    CloudClient(host->port())
                        .post("/api/upload.php?lang=en" + auth, body,
                              QString("multipart/form-data; boundary=") + CloudClient::kBoundary)
                        .json();
                stored += r.value("success").toString() == "true";
                full += r.value("error").toString().startsWith("Your storage is full");
            });
        for (auto& t : threads)
            t.join();
        // Two stored and 18 refused as full, and the usage is exactly that of two uploads.
        QCOMPARE(stored.load(), 2);
        QCOMPARE(full.load(), 18);
        const QJsonObject info =
            CloudClient(host->port()).get("/api/get_user_info.php?x=1" + auth).json();
        QCOMPARE(info.value("storage_used").toString(), QString("800000"));
    }

    // A data folder written before the sharing rules: its files keep
    // serving and it takes the new rules.
    void anOlderDataFolderIsMigrated()
    {
        CloudServerProcess old;
        QTemporaryDir dir;
        // The data folder is set before the server starts, so the server opens the prepared
        // folder.
        old.setDataDir(dir.path());
        const QString id = "0123456789abcdef01234567";
        QVERIFY(QDir().mkpath(dir.path() + "/files/01"));
        // The file is placed at files/01/<id>, the same layout diskPath expects.
        QFile bytes(dir.path() + "/files/01/" + id);
        QVERIFY(bytes.open(QIODevice::WriteOnly) && bytes.write(picture) == picture.size());
        bytes.close();
        QProcess sqlite;
        // sqlite3 reads the fixture on standard input and builds the database before the server
        // first opens it.
        sqlite.setStandardInputFile(QFINDTESTDATA("fixtures/schema-v2.sql"));
        sqlite.start("sqlite3", {dir.path() + "/zorvane.db"});
        QVERIFY(sqlite.waitForFinished(20000));
        QCOMPARE(sqlite.exitCode(), 0);
        QVERIFY(old.start());
        CloudClient client(old.port());
        // The older file is still served under its name at /f/<id>/.
        const HttpReply file = client.get("/f/" + id + "/old.png");
        QCOMPARE(file.status, 200);
        QCOMPARE(file.body, picture);
        QCOMPARE(client.get("/s/" + id).status, 200);
        // The older file has no delete secret, so any secret answers 404.
        QCOMPARE(client.get("/d/" + id + "/" + QString(32, 'a')).status, 404);
        CloudClient again(old.port());
        const QJsonObject limited =
            again
                .post("/api/upload.php?max_views=1", formWithRules({}, picture, "n.png"),
                      QString("multipart/form-data; boundary=") + CloudClient::kBoundary)
                .json();
        // After migration, the new upload rules apply.
        QCOMPARE(limited.value("max_views").toString(), QString("1"));
        // The server is stopped before sqlite3 reads the database.
        old.stop();
        QProcess version;
        version.start("sqlite3", {dir.path() + "/zorvane.db", "PRAGMA user_version"});
        QVERIFY(version.waitForFinished(20000));
        // The schema version reads 5 after the migration.
        QCOMPARE(version.readAllStandardOutput().trimmed(), QByteArray("5"));
    }
};

// This generates main() without a GUI application object and runs every private slot.
QTEST_GUILESS_MAIN(TestCloudSharing)
#include "tst_cloudsharing.moc"
