// SPDX-License-Identifier: GPL-3.0-or-later
// zorvane-cloud migrate: a populated SQLite installation copied into
// PostgreSQL, run twice, finishing a copy that lost rows, refusing a
// database that holds other rows; a server on the copy carries on where the
// SQLite one stopped. What cannot be carried as it is (a newer file, a text
// where a number belongs, a folder it may not write) is refused, saying why.
#include "cloudclient.h"
#include "cloudserverprocess.h"
#include "postgres/postgresserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <unistd.h>

namespace {

// Runs the sqlite3 command-line tool on the installation's zorvane.db in dir. It returns true only
// if the tool finishes within 20 seconds, exits normally and returns code 0. A timeout, an SQL
// error or a tool that cannot start all give false, so every QVERIFY around it fails.
bool sqlite(const QString& dir, const QString& sql)
{
    QProcess p;
    p.start("sqlite3", {dir + "/zorvane.db", sql});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// QtTest runs the slots in the order they are declared, and they build on one another.
// copiesEverythingOnce fills the shared "migrated" database. finishesACutOffCopy cuts rows out of
// it. serverCarriesOnFromTheCopy then serves from it and checks what it holds.
class TestCloudMigrate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void copiesEverythingOnce();
    void finishesACutOffCopy();
    void serverCarriesOnFromTheCopy();
    void refusesADatabaseWithOtherRows();
    void refusesWhatItCannotCarry();
    void carriesWhatEitherDatabaseTakes();

private:
    // Copies from the shared server's data folder into the given database. The server must be
    // stopped first, or migrate refuses with "stop it first".
    CommandResult migrate(const QString& url) const
    {
        return server.command({"migrate", "--from", server.dataDir(), "--database", url});
    }

    // Runs its own PostgreSQL instance. Each createDatabase call returns the address that
    // --database takes, or an empty string on failure.
    PostgresServer postgres;
    CloudServerProcess server;
    QString database;
    // Ann's login reply from before the move. Its token and user_id are reused afterwards to show
    // that the session came across.
    QJsonObject ann;
    // The loop in initTestCase overwrites these on each upload, so they end up holding three.txt.
    // That is ann's newest file, which her list must show first.
    QString fileLink, fileId;
    // Files with share rules, and an upload key, made before the move.
    QString onceLink, guardedLink, deleteLink, deletableLink, uploadKey;
};

// Builds an SQLite installation with a row in most tables, then stops the server so that migrate
// may read it.
void TestCloudMigrate::initTestCase()
{
    QVERIFY2(postgres.start(), qPrintable(postgres.error()));
    database = postgres.createDatabase("migrated");
    QVERIFY(!database.isEmpty());

    // An SQLite installation with a bit of everything.
    QVERIFY2(server.start(), qPrintable(server.error()));
    QCOMPARE(server.command({"user", "add", "ann@example.com", "annpassword"}).exitCode, 0);
    QCOMPARE(server.command({"user", "add", "bob@example.com", "bobpassword"}).exitCode, 0);
    QCOMPARE(server.command({"user", "admin", "bob@example.com"}).exitCode, 0);
    CloudClient client(server.port());
    // Ann and bob each sign in with their own uuid. Bob was made admin just before, which is
    // checked in PostgreSQL after the move.
    ann = client.login("ann@example.com", "annpassword", "{migrate-ann}");
    const QString auth =
        "token=" + ann.value("token").toString() + "&user_id=" + ann.value("user_id").toString();
    client.login("bob@example.com", "bobpassword", "{migrate-bob}");
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        const QJsonObject up = client.upload(name, name, "text/plain", "lang=en&" + auth).json();
        QCOMPARE(up.value("success").toString(), QString("true"));
        fileLink = CloudClient::pathOf(up.value("fileurl").toString());
        fileId = up.value("id").toString();
    }
    // The next three uploads carry no session, so only the first three belong to ann. Six files in
    // all give the "files 6 new" line later.
    const HttpReply once = client.upload("once", "once.txt", "text/plain", "max_views=1");
    QCOMPARE(once.status, 200);
    onceLink = CloudClient::pathOf(once.json().value("fileurl").toString());
    guardedLink = CloudClient::pathOf(
        client.upload("behind a password", "guarded.txt", "text/plain", "password=s3cret")
            .json()
            .value("fileurl")
            .toString());
    const QJsonObject deletable = client.upload("deletable", "deletable.txt", "text/plain").json();
    deleteLink = CloudClient::pathOf(deletable.value("delete_url").toString());
    deletableLink = CloudClient::pathOf(deletable.value("fileurl").toString());
    QVERIFY(!guardedLink.isEmpty() && !deleteLink.isEmpty() && !deletableLink.isEmpty());
    // Each step of the chain yields an empty value when a key is missing. A failed request
    // therefore ends in the startsWith check rather than a crash.
    uploadKey = QJsonDocument::fromJson(
                    client
                        .post("/en/users/account/",
                              "email=ann%40example.com&password=annpassword&action=sxcu")
                        .body)
                    .object()
                    .value("Headers")
                    .toObject()
                    .value("X-Upload-Key")
                    .toString();
    QVERIFY(uploadKey.startsWith("zuk_"));
    QCOMPARE(client.post("/api/clipboard.php?action=set&" + auth, "clipboard=copied text")
                 .json()
                 .value("success")
                 .toString(),
             QString("true"));
    // Dividing the status by 100 accepts any 2xx answer.
    QCOMPARE(client.get("/collect?v=1&cid=55&t=event&ec=app&ea=start&av=203").status / 100, 2);
    // The identifier is "zorvane" followed by 32 'a'. The same identifier fetches the message
    // after the move.
    QCOMPARE(
        server.command({"push", "zorvane" + QString(32, 'a'), "--message", "waiting"}).exitCode, 0);
    const QString key = server.dataDir() + "/signing";
    QCOMPARE(server.command({"keygen", "--out", key}).exitCode, 0);
    QFile zip(server.dataDir() + "/release.zip");
    QVERIFY(zip.open(QIODevice::WriteOnly));
    // An empty ZIP archive: only the 22-byte end-of-central-directory record, a 4-byte signature
    // and 18 zero bytes.
    zip.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    zip.close();
    // Two releases, so that "releases 2 new" can be seen once they are deleted from the copy.
    for (const char* version : {"202", "203"})
        QCOMPARE(server
                     .command({"publish-update", "--os", "linux", "--version", version, "--zip",
                               zip.fileName(), "--key", key + ".key"})
                     .exitCode,
                 0);
    // Stopped so that migrate does not refuse an installation that is in use.
    server.stop();
}

// Stops the server again in case a failing test left it running.
void TestCloudMigrate::cleanupTestCase()
{
    server.stop();
}

void TestCloudMigrate::copiesEverythingOnce()
{
    // The first copy brings 11 tables: 2 users (ann and bob) and 6 files, among the others.
    const CommandResult first = migrate(database);
    QVERIFY2(first.exitCode == 0, qPrintable(first.out + first.err));
    QVERIFY2(first.out.contains("All 11 tables match"), qPrintable(first.out));
    QVERIFY(QRegularExpression("users\\s+2 new").match(first.out).hasMatch());
    QVERIFY(QRegularExpression("files\\s+6 new").match(first.out).hasMatch());
    // The address is shown without anything secret, and nothing else of it.
    QVERIFY(!first.err.contains("postgresql://"));

    // Again: nothing new, everything still the same.
    const CommandResult second = migrate(database);
    QVERIFY2(second.exitCode == 0, qPrintable(second.out + second.err));
    // Exactly 11 matches of "0 new,", one per table. A table that copied anything again would
    // break the count.
    QCOMPARE(second.out.count(QRegularExpression("\\s0 new,")), 11);
    QVERIFY(second.out.contains("All 11 tables match"));

    // A running SQLite server is not copied from.
    QVERIFY2(server.start(), qPrintable(server.error()));
    // Exit code 1 while the SQLite server runs.
    const CommandResult busy = migrate(database);
    QCOMPARE(busy.exitCode, 1);
    QVERIFY2(busy.err.contains("stop it first"), qPrintable(busy.err));
    server.stop();
}

// Emptying zorvane_migration leaves the copy unmarked as finished, so migrate resumes instead of
// only comparing. Of the 6 files, rowid 1 and 2 stay, so 4 come back. Both releases come back, and
// the users were never touched.
void TestCloudMigrate::finishesACutOffCopy()
{
    // A copy that stopped part way (and so was never marked finished): the
    // last rows of two tables are missing.
    QVERIFY(postgres.psql("migrated", "DELETE FROM zorvane_migration; DELETE FROM files WHERE"
                                      " rowid > 2; DELETE FROM releases"));
    const CommandResult resumed = migrate(database);
    QVERIFY2(resumed.exitCode == 0, qPrintable(resumed.out + resumed.err));
    QVERIFY(QRegularExpression("files\\s+4 new").match(resumed.out).hasMatch());
    QVERIFY(QRegularExpression("releases\\s+2 new").match(resumed.out).hasMatch());
    QVERIFY(QRegularExpression("users\\s+0 new").match(resumed.out).hasMatch());
}

void TestCloudMigrate::serverCarriesOnFromTheCopy()
{
    // Counted by PostgreSQL itself, not by the migrate command.
    QString files;
    // The count comes from psql output, so trimmed() strips its spacing.
    QVERIFY(postgres.psql("migrated", "SELECT COUNT(*) FROM files", &files));
    QCOMPARE(files.trimmed(), QString("6"));
    QString admins;
    QVERIFY(postgres.psql("migrated", "SELECT email FROM users WHERE admin = 1", &admins));
    QCOMPARE(admins.trimmed(), QString("bob@example.com"));

    // From here on the server runs on the PostgreSQL copy instead of the SQLite file.
    QVERIFY2(server.start({"--database", database}), qPrintable(server.error()));
    CloudClient client(server.port());

    const QString auth =
        "token=" + ann.value("token").toString() + "&user_id=" + ann.value("user_id").toString();
    // The session, the files (newest first), the clipboard, the waiting
    // command and the releases made before the move.
    const QJsonArray photos =
        client.get("/api/get_last_user_files.php?lang=en&" + auth).json().value("photos").toArray();
    // Only ann's three uploads; the other three were anonymous. Index 0 is three.txt, the newest.
    QCOMPARE(photos.size(), 3);
    QCOMPARE(photos.at(0).toObject().value("id").toString(), fileId);
    QCOMPARE(client.get(fileLink).body, QByteArray("three.txt"));
    QCOMPARE(
        client.get("/api/clipboard.php?action=get&" + auth).json().value("clipboard").toString(),
        QString("copied text"));
    const QByteArray pushed =
        client.get("/push/?identifier=zorvane" + QString(32, 'a') + "&ncrnd=1").body;
    QVERIFY2(pushed.contains("waiting"), pushed.constData());

    // The share rules came along: one view, the password, the delete link
    // and the upload key.
    const HttpReply firstView = client.get(onceLink);
    QCOMPARE(firstView.status, 200);
    QCOMPARE(firstView.body, QByteArray("once"));
    // The once-only file was viewed above, so a second request is refused.
    QVERIFY(client.get(onceLink).status >= 400);
    const HttpReply asked = client.get(guardedLink);
    QVERIFY2(asked.body.contains("type=\"password\""), asked.body.constData());
    QVERIFY(!asked.body.contains("behind a password"));
    // A wrong password gets 403 and does not reveal the text.
    QCOMPARE(client.post(guardedLink, "password=wrong").status, 403);
    const HttpReply opened = client.post(guardedLink, "password=s3cret");
    QCOMPARE(opened.status, 200);
    QCOMPARE(opened.body, QByteArray("behind a password"));
    QCOMPARE(client.get(deletableLink).status, 200);
    // The delete link is POSTed asking for JSON. The file is then gone with 410, not an ordinary
    // 404.
    QCOMPARE(client.post(deleteLink, QByteArray(), "text/plain", {{"Accept", "application/json"}})
                 .json()
                 .value("success")
                 .toString(),
             QString("true"));
    QCOMPARE(client.get(deletableLink).status, 410);
    // An upload carrying only the key from before the move. is_auth "1" shows the key still
    // belongs to ann's account.
    const HttpReply keyed =
        client.post("/api/keyupload.php", CloudClient::appBody("by key", "key.txt", "text/plain"),
                    QString("multipart/form-data; boundary=") + CloudClient::kBoundary,
                    {{"X-Upload-Key", uploadKey}});
    QCOMPARE(keyed.status, 200);
    QCOMPARE(keyed.json().value("is_auth").toString(), QString("1"));

    // New rows are numbered after the copied ones.
    QCOMPARE(
        server.command({"user", "add", "cat@example.com", "catpassword", "--database", database})
            .exitCode,
        0);
    const QJsonObject cat = client.login("cat@example.com", "catpassword", "{migrate-cat}");
    // Ann is 1 and bob is 2, so 3 shows that new ids continue after the copied rows.
    QCOMPARE(cat.value("user_id").toString(), QString("3"));
    server.stop();

    // Once servers ran on the copy, migrate only compares: the delivered
    // command does not come back.
    const CommandResult after = migrate(database);
    // After servers have run on the copy, migrate only compares and exits 1. The push fetched
    // above was delivered, and it must not be copied back from SQLite, so push_queue stays empty.
    QCOMPARE(after.exitCode, 1);
    QVERIFY2(after.err.contains("have changed them"), qPrintable(after.err));
    QString waiting;
    QVERIFY(postgres.psql("migrated", "SELECT COUNT(*) FROM push_queue", &waiting));
    QCOMPARE(waiting.trimmed(), QString("0"));
}

void TestCloudMigrate::refusesADatabaseWithOtherRows()
{
    // A second database that already has its own user, dan, before anything is copied.
    const QString other = postgres.createDatabase("other");
    QVERIFY(!other.isEmpty());
    QCOMPARE(server.command({"user", "add", "dan@example.com", "danpassword", "--database", other})
                 .exitCode,
             0);
    // The copy is refused with exit code 1. The comparison marks users as DIFFERS, and the error
    // names the other rows.
    const CommandResult differs = migrate(other);
    QCOMPARE(differs.exitCode, 1);
    QVERIFY2(QRegularExpression("users.*DIFFERS").match(differs.out).hasMatch(),
             qPrintable(differs.out));
    QVERIFY2(differs.err.contains("held other rows"), qPrintable(differs.err));
}

void TestCloudMigrate::refusesWhatItCannotCarry()
{
    // A separate installation in a temporary folder. Commands work on its data folder without a
    // server running, and the file row goes in directly through sqlite3.
    CloudServerProcess other;
    QTemporaryDir dir;
    other.setDataDir(dir.path());
    QCOMPARE(other.command({"user", "add", "eve@example.com", "evepassword"}).exitCode, 0);
    QVERIFY(sqlite(dir.path(), "INSERT INTO files(id, original_name, mime, size, sha256,"
                               " thumbnail, created) VALUES('0a1b', 'n.txt', 'text/plain', 5,"
                               " 'ab', 1, 1)"));
    const QString copy = postgres.createDatabase("carried");
    const auto migrateOther = [&](const QString& url) {
        return other.command({"migrate", "--from", dir.path(), "--database", url});
    };
    const CommandResult first = migrateOther(copy);
    QVERIFY2(first.exitCode == 0, qPrintable(first.out + first.err));

    // A size kept as a text in SQLite is not taken for 0 by the check...
    QVERIFY(sqlite(dir.path(), "UPDATE files SET size = 'big'"));
    QVERIFY(postgres.psql("carried", "UPDATE files SET size = 0"));
    const CommandResult compared = migrateOther(copy);
    QCOMPARE(compared.exitCode, 1);
    QVERIFY2(QRegularExpression("files.*DIFFERS").match(compared.out).hasMatch(),
             qPrintable(compared.out));
    // ...nor copied as 0: nothing is copied, and the message says where.
    const QString fresh = postgres.createDatabase("uncarried");
    // A fresh database is refused outright. The user count of 0 shows that not even the tables
    // copied before files received anything.
    const CommandResult refused = migrateOther(fresh);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("1 row(s) of files hold a size that is not a whole number"),
             qPrintable(refused.err));
    QString users;
    QVERIFY(postgres.psql("uncarried", "SELECT COUNT(*) FROM users", &users));
    QCOMPARE(users.trimmed(), QString("0"));
    // Size set back to 5 so that the later checks fail only for their own cause.
    QVERIFY(sqlite(dir.path(), "UPDATE files SET size = 5"));

    // A folder migrate may not write in: the permission is named, not a
    // server. (As root, migrate runs as nobody, for whom the folder is
    // read-only.)
    QFile::remove(dir.path() + "/serve.lock");
    QProcess readOnly;
    QStringList args{"migrate", "--from", dir.path(), "--database", fresh};
    // Permission bits do not hold root back. So the folder is made owner rwx plus other r-x, and
    // setpriv runs migrate as user and group 65534 with no extra groups, for whom the folder is
    // read-only.
    if (::geteuid() == 0) {
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
        args.prepend(other.program());
        args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + args;
        readOnly.start("setpriv", args);
    } else {
        // Not root: the owner keeps only read and enter on the folder.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        readOnly.start(other.program(), args);
    }
    QVERIFY(readOnly.waitForFinished(30000));
    // Write permission is given back so the sqlite3 call below can write, and QTemporaryDir can
    // remove the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString said = QString::fromUtf8(readOnly.readAllStandardError());
    QCOMPARE(readOnly.exitCode(), 1);
    QVERIFY2(said.contains("Permission denied") && !said.contains("stop it first"),
             qPrintable(said));

    // A file of a newer version than the program knows is neither served
    // nor copied.
    QVERIFY(sqlite(dir.path(), "PRAGMA user_version = 9"));
    const CommandResult newer = migrateOther(postgres.createDatabase("newer"));
    QCOMPARE(newer.exitCode, 1);
    QVERIFY2(newer.err.contains("newer version (9)"), qPrintable(newer.err));
    QVERIFY(!other.start());
    QVERIFY2(other.error().contains("newer version (9)"), qPrintable(other.error()));
}

// Addresses that differ beyond ASCII case, a host name that is not UTF-8 and
// a clipboard text with a NUL: each database takes the same, and what an
// older server stored is carried with U+FFFD where PostgreSQL cannot hold it.
void TestCloudMigrate::carriesWhatEitherDatabaseTakes()
{
    // Ä and ä differ beyond ASCII case, so adding both makes two accounts, with ids 1 and 2.
    const QString upper = QString::fromUtf8("\xc3\x84rger@x.org"),
                  lower = QString::fromUtf8("\xc3\xa4rger@x.org");
    // hostname=%FF decodes to a single byte that is not valid UTF-8.
    const auto signIn = [](CloudClient& client, const QString& email) {
        return client
            .get("/api/login.php?email=" + CloudClient::enc(email) +
                 "&pass=" + CloudClient::clientDigest(email, "argerpassword") +
                 "&ver=203&os=Debian&hostname=%FF&lang=en&uuid=%7Bhost-ff%7D")
            .json();
    };
    // The length 13 ("clipboard=" is 10, then a, NUL, b) keeps the NUL and the b in the body. A
    // plain C string would end at the NUL.
    const auto setClipboard = [](CloudClient& client, const QJsonObject& session) {
        return client
            .post("/api/clipboard.php?action=set&token=" + session.value("token").toString() +
                      "&user_id=" + session.value("user_id").toString(),
                  QByteArray("clipboard=a\0b", 13))
            .json();
    };
    CloudServerProcess other;
    QTemporaryDir dir;
    other.setDataDir(dir.path());
    for (const QString& email : {upper, lower})
        QCOMPARE(other.command({"user", "add", email, "argerpassword"}).exitCode, 0);
    QVERIFY2(other.start(), qPrintable(other.error()));
    {
        CloudClient client(other.port());
        const QJsonObject session = signIn(client, upper);
        QCOMPARE(session.value("success").toString(), QString("true"));
        const QJsonObject refused = setClipboard(client, session);
        // The SQLite server refuses the NUL, and its error says so.
        QCOMPARE(refused.value("success").toString(), QString("false"));
        QVERIFY2(refused.value("error").toString().contains("NUL"),
                 qPrintable(refused.value("error").toString()));
    }
    other.stop();
    // As an older server stored them.
    QVERIFY(sqlite(dir.path(),
                   "UPDATE tokens SET hostname = CAST(X'7063FF' AS TEXT);"
                   " UPDATE users SET clipboard = CAST(X'610062' AS TEXT) WHERE id = 1"));

    const QString copy = postgres.createDatabase("carriedtexts");
    const auto migrateOther = [&] {
        return other.command({"migrate", "--from", dir.path(), "--database", copy});
    };
    const CommandResult first = migrateOther();
    QVERIFY2(first.exitCode == 0, qPrintable(first.out + first.err));
    // Both accounts are copied. One text in users and one in tokens are reported as replaced.
    QVERIFY(QRegularExpression("users\\s+2 new").match(first.out).hasMatch());
    QVERIFY2(QRegularExpression("users\\s+1 text\\(s\\) held invalid UTF-8 or NUL")
                 .match(first.out)
                 .hasMatch(),
             qPrintable(first.out));
    QVERIFY(QRegularExpression("tokens\\s+1 text\\(s\\)").match(first.out).hasMatch());
    // The second run passes, so the replaced texts are not taken for a difference.
    const CommandResult again = migrateOther();
    QVERIFY2(again.exitCode == 0, qPrintable(again.out + again.err));

    QVERIFY2(other.start({"--database", copy}), qPrintable(other.error()));
    CloudClient client(other.port());
    const QJsonObject session = signIn(client, lower);
    QCOMPARE(session.value("success").toString(), QString("true"));
    // The lowercase address signs in as user 2, so the copy keeps the two accounts apart.
    QCOMPARE(session.value("user_id").toString(), QString("2"));
    // The server on PostgreSQL refuses the NUL just as the SQLite one did.
    QCOMPARE(setClipboard(client, session).value("success").toString(), QString("false"));
    const QJsonObject upperSession = signIn(client, upper);
    QCOMPARE(upperSession.value("user_id").toString(), QString("1"));
    // Ann's carried clipboard reads a, U+FFFD, b: the byte PostgreSQL cannot hold was replaced,
    // and the text around it kept.
    QCOMPARE(client
                 .get("/api/clipboard.php?action=get&token=" +
                      upperSession.value("token").toString() + "&user_id=1")
                 .json()
                 .value("clipboard")
                 .toString(),
             QString::fromUtf8("a\xef\xbf\xbd" "b"));
    other.stop();
}

QTEST_GUILESS_MAIN(TestCloudMigrate)
#include "tst_cloudmigrate.moc"
