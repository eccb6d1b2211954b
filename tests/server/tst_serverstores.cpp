// SPDX-License-Identifier: GPL-3.0-or-later
// The server's stores, case by case, on each database it runs on: the same
// cases against the SQLite file and against a PostgreSQL 15 server of the
// test's own (one server for the whole program, a new database per case).
#include "postgres/postgresserver.h"
#include "service/loginthrottle.h"
#include "service/pushhub.h"
#include "store/accounts.h"
#include "store/analytics.h"
#include "store/database.h"
#include "store/filestore.h"
#include "store/schema.h"
#include "store/updates.h"
#include "store/uploadfile.h"
#include "store/uploadkeys.h"
#include "util/crypto.h"
#include "util/text.h"

#include <QtTest>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

namespace {

PostgresServer* postgres = nullptr;
int databases = 0;

// One store of the backend a row of the table names, empty and ready.
struct Store {
    QTemporaryDir dir;
    Database db;
    QString location; // the --database value; empty for SQLite

    bool open(const QString& backend)
    {
        if (backend == QLatin1String("postgresql")) {
            location = postgres->createDatabase(QStringLiteral("store%1").arg(++databases));
            if (location.isEmpty())
                return false;
        }
        std::string error;
        const bool ok = openStore(db, location.toStdString(), dir.path().toStdString(), error);
        if (!ok)
            qWarning("%s", error.c_str());
        return ok && db.isPostgres() == !location.isEmpty();
    }
    std::string path() const { return dir.path().toStdString(); }
};

#define OPEN_STORE(store)                                                                          \
    QFETCH(QString, backend);                                                                      \
    Store store;                                                                                   \
    QVERIFY(store.open(backend))

std::string writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::optional<StoredFile> upload(FileStore& files, const std::string& bytes, int64_t userId,
                                 const ShareRules& rules = {})
{
    std::unique_ptr<UploadFile> part = files.begin();
    if (!part || !part->open() || !part->write(bytes.data(), bytes.size()))
        return std::nullopt;
    std::string error;
    return files.commit(*part, "notes.txt", "text/plain", userId, "{uuid}", error, rules);
}

} // namespace

class TestServerStores : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void maskedPasswords_data();
    void maskedPasswords();
    void accounts_data() { backends(); }
    void accounts();
    void sessions_data() { backends(); }
    void sessions();
    void files_data() { backends(); }
    void files();
    void webArea_data() { backends(); }
    void webArea();
    void quotaHoldsAgainstUploadsSideBySide_data() { backends(); }
    void quotaHoldsAgainstUploadsSideBySide();
    void viewsTakenSideBySide_data() { backends(); }
    void viewsTakenSideBySide();
    void push_data() { backends(); }
    void push();
    void analyticsUploadKeysAndReleases_data() { backends(); }
    void analyticsUploadKeysAndReleases();
    void signInThrottle_data() { backends(); }
    void signInThrottle();
    void triesSideBySideAreCountedBeforeTheirCheck_data() { backends(); }
    void triesSideBySideAreCountedBeforeTheirCheck();
    void reopening_data() { backends(); }
    void reopening();

private:
    void backends()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
};

void TestServerStores::initTestCase()
{
    QVERIFY(crypto::init());
    postgres = new PostgresServer;
    QVERIFY2(postgres->start(), qPrintable(postgres->error()));
}

void TestServerStores::cleanupTestCase()
{
    delete postgres;
    postgres = nullptr;
}

void TestServerStores::maskedPasswords_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("shown");
    QTest::newRow("user and password") << "postgresql://ann:s3cret@db.example.org:5432/cloud"
                                       << "postgresql://ann:***@db.example.org:5432/cloud";
    QTest::newRow("an @ in the password") << "postgres://ann:p@ss@db/cloud?sslmode=require"
                                          << "postgres://ann:***@db/cloud?sslmode=require";
    QTest::newRow("no password") << "postgresql://ann@db/cloud" << "postgresql://ann@db/cloud";
    QTest::newRow("no user") << "postgresql:///cloud?host=/run/postgresql"
                             << "postgresql:///cloud?host=/run/postgresql";
    QTest::newRow("parameter") << "postgresql://db/cloud?user=ann&password=s3cret&sslmode=require"
                               << "postgresql://db/cloud?user=ann&password=***&sslmode=require";
    QTest::newRow("keywords") << "host=db password='a b' dbname=cloud"
                              << "host=db password=*** dbname=cloud";
}

void TestServerStores::maskedPasswords()
{
    QFETCH(QString, location);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(Database::maskPassword(location.toStdString())), shown);
}

void TestServerStores::accounts()
{
    OPEN_STORE(store);
    Accounts accounts(store.db);
    std::string error;
    const int64_t ann = accounts.addUser("Ann@Example.org", "secret1", "Ann", error);
    QVERIFY2(ann > 0, error.c_str());
    // The address is one account whatever its case.
    QCOMPARE(accounts.addUser("ann@example.ORG", "secret2", "", error), int64_t(0));
    QCOMPARE(QString::fromStdString(error), QStringLiteral("This e-mail address is already registered."));
    QVERIFY(accounts.findByEmail("ANN@EXAMPLE.ORG"));
    QCOMPARE(accounts.findByEmail("ann@example.org")->id, ann);
    const int64_t bob = accounts.addUser("bob@example.org", "secret2", "", error);
    QVERIFY(bob > ann);
    QCOMPARE(QString::fromStdString(accounts.findById(bob)->name), QStringLiteral("bob"));

    // One rule on both databases, the one sign-ins are counted by: ASCII
    // letters in either case are one address, every other character only
    // itself (other widths, other letters' case).
    const int64_t upper = accounts.addUser("\xc3\x84rger@x.org", "secret3", "", error);
    const int64_t lower = accounts.addUser("\xc3\xa4rger@x.org", "secret3", "", error);
    QVERIFY2(upper > 0 && lower > 0 && upper != lower, error.c_str());
    const struct {
        const char* spelling;
        int64_t id;
    } spellings[] = {
        {"ANN@example.ORG", ann},
        {"\xef\xbd\x81nn@example.org", 0}, // a full-width a
        {"\xc3\xa4RGER@X.ORG", lower},
        {"\xc3\x84rger@x.org", upper},
    };
    for (const auto& s : spellings) {
        const auto found = accounts.findByEmail(s.spelling);
        QVERIFY2(found ? found->id == s.id : s.id == 0, s.spelling);
        QCOMPARE(Accounts::emailKey(s.spelling) == Accounts::emailKey("ann@example.org"),
                 s.id == ann);
    }

    QVERIFY(accounts.verifyPassword("Ann@Example.org", "secret1"));
    QVERIFY(!accounts.verifyPassword("Ann@Example.org", "secret2"));
    QVERIFY(!accounts.verifyPassword("nobody@example.org", "secret1"));

    // 64-bit numbers survive: a quota of 10 GB.
    QVERIFY(accounts.setQuota(ann, 10000000000LL));
    QCOMPARE(accounts.quota(ann), 10000000000LL);
    QVERIFY(!accounts.setQuota(999, 1));

    const std::string text = "Zwischenablage \xe2\x80\x94 \xd0\xb1\xd1\x83\xd1\x84\xd0\xb5\xd1\x80 'quoted' ?";
    QVERIFY(accounts.setClipboard(ann, text));
    QCOMPARE(accounts.clipboard(ann), text);

    // A sign-in code works once.
    const std::string code = accounts.issueCode(bob);
    QCOMPARE(code.size(), size_t(8));
    QCOMPARE(accounts.redeemCode(Accounts::formatCode(code).c_str())->id, bob);
    QVERIFY(!accounts.redeemCode(code));

    QVERIFY(!accounts.issueToken(ann, "{a}", "linux", "host", "1").empty());
    // What a device sends is kept as a text both databases hold: a host name
    // that is not UTF-8 (or holds a NUL) signs in, and the device is known
    // by it afterwards.
    QVERIFY(
        !accounts.issueToken(bob, "{b\xff}", "linux", std::string("pc\xff\0x", 5), "1").empty());
    QVERIFY(accounts.knownInstallation("bob@example.org", "{b\xff}"));
    const auto list = accounts.list();
    QCOMPARE(list.size(), size_t(4));
    QCOMPARE(list[0].user.id, ann);
    QCOMPARE(list[0].devices, int64_t(1));
    QCOMPARE(list[1].devices, int64_t(1));
    QCOMPARE(list[2].devices, int64_t(0));

    // A removed user's sessions go with it.
    QVERIFY(accounts.removeUser(ann));
    QVERIFY(!accounts.findById(ann));
    QCOMPARE(accounts.revokeUser(ann), 0);
    QVERIFY(!accounts.removeUser(ann));
}

void TestServerStores::sessions()
{
    OPEN_STORE(store);
    Accounts accounts(store.db);
    accounts.setSessionLimits(3600, 2);
    std::string error;
    const int64_t ann = accounts.addUser("ann@example.org", "secret1", "", error);
    QVERIFY(ann > 0);

    const std::string first = accounts.issueToken(ann, "{one}", "linux", "a", "1");
    QVERIFY(!first.empty());
    auto session = accounts.authenticate(first, std::to_string(ann));
    QVERIFY(session);
    QCOMPARE(session->user.id, ann);
    QVERIFY(!accounts.authenticate(first, std::to_string(ann + 1)));
    QVERIFY(accounts.knownInstallation("ann@example.org", "{one}"));

    // The same installation signs in again: its earlier token ends.
    const std::string again = accounts.issueToken(ann, "{one}", "linux", "a", "1");
    QVERIFY(!accounts.authenticate(first, ""));
    QVERIFY(accounts.authenticate(again, ""));

    // Beyond two sessions the least recently used ends, and is named.
    const std::string second = accounts.issueToken(ann, "{two}", "linux", "b", "1");
    std::vector<std::string> ended;
    const std::string third = accounts.issueToken(ann, "{three}", "linux", "c", "1", &ended);
    QCOMPARE(ended.size(), size_t(1));
    QCOMPARE(ended[0], crypto::sha256Hex(again));
    QVERIFY(!accounts.authenticate(again, ""));
    QVERIFY(accounts.authenticate(second, ""));
    QCOMPARE(accounts.tokenHashes(ann).size(), size_t(2));

    // Ends by installation (as the push channel names it), by hash, all.
    QCOMPARE(accounts.revokeInstallation("TWO"), 1);
    QVERIFY(!accounts.authenticate(second, ""));
    QCOMPARE(accounts.revokeTokenHash(crypto::sha256Hex(third)), 1);
    QVERIFY(!accounts.authenticate(third, ""));
    const std::string fourth = accounts.issueToken(ann, "", "", "", "");
    QVERIFY(accounts.revokeToken(accounts.authenticate(fourth, "")->tokenId));
    accounts.issueToken(ann, "", "", "", "");
    QCOMPARE(accounts.revokeAll(), 1);
    QVERIFY(!accounts.authenticate("zz" + fourth.substr(2), ""));
}

// The gallery's search, filter and pages, a file's rules changed by its
// owner, and what the account and server pages change.
void TestServerStores::webArea()
{
    OPEN_STORE(store);
    FileStore files(store.db, store.path());
    std::string error;
    QVERIFY2(files.prepare(error), error.c_str());
    const std::pair<const char*, const char*> uploads[] = {{"Report 100%.png", "image/png"},
                                                           {"report_1.png", "image/png"},
                                                           {"reportX1.mp4", "video/mp4"},
                                                           {"notes.txt", "text/plain"},
                                                           {"back slash.txt", "text/plain"}};
    std::vector<std::string> ids;
    for (const auto& [name, mime] : uploads) {
        std::unique_ptr<UploadFile> part = files.begin();
        QVERIFY(part && part->open() && part->write("x", 1));
        const auto stored = files.commit(*part, name, mime, 7, "", error);
        QVERIFY2(stored, error.c_str());
        ids.push_back(stored->id);
    }
    QVERIFY(upload(files, "someone else's report", 8));
    using Kind = FileStore::Kind;
    // LIKE's own characters are matched as themselves, letters in any case.
    const struct {
        const char* search;
        Kind kind;
        std::vector<int> expected; // indexes into uploads, newest first
    } cases[] = {{"report", Kind::Any, {2, 1, 0}},
                 {"REPORT", Kind::Videos, {2}},
                 {"100%", Kind::Any, {0}},
                 {"_1", Kind::Any, {1}},
                 {"\\", Kind::Any, {}},
                 {"", Kind::Pictures, {1, 0}},
                 {"", Kind::Other, {4, 3}},
                 {"%", Kind::Other, {}}};
    for (const auto& c : cases) {
        int64_t total = -1;
        std::vector<std::string> got;
        for (const auto& f : files.pageForUser(7, c.search, c.kind, 0, 10, total))
            got.push_back(f.id);
        std::vector<std::string> want;
        for (int i : c.expected)
            want.push_back(ids[i]);
        QVERIFY2(got == want && total == int64_t(want.size()), c.search);
    }
    int64_t total = 0;
    const auto page = files.pageForUser(7, "", Kind::Any, 2, 2, total);
    QCOMPARE(total, int64_t(5));
    QCOMPARE(page.size(), size_t(2));
    QCOMPARE(page[0].id, ids[2]);

    // Views left count from the views already given.
    QCOMPARE(files.takeView(ids[3], 0), FileStore::View::Serve);
    QVERIFY(files.changeRules(ids[3], 7, 5000, 3, true, "hash"));
    auto changed = files.find(ids[3]);
    QVERIFY(changed->expires == 5000 && changed->maxViews == 0 + 3 && changed->isProtected());
    QVERIFY(files.changeRules(ids[3], 7, 0, 0, false, ""));
    changed = files.find(ids[3]);
    QVERIFY(changed->expires == 0 && changed->maxViews == 0 && changed->isProtected());
    QVERIFY(!files.changeRules(ids[3], 8, 0, 0, true, ""));

    Accounts accounts(store.db);
    const int64_t ann = accounts.addUser("ann@example.com", "secret1", "", error);
    const int64_t bob = accounts.addUser("bob@example.com", "secret1", "", error);
    const std::string token = accounts.issueToken(ann, "{a}", "Linux", "laptop", "203");
    QVERIFY(!accounts.issueToken(ann, "{b}", "", "Chromium", "web").empty());
    const auto devices = accounts.devices(ann);
    QCOMPARE(devices.size(), size_t(2));
    QVERIFY(accounts.revokeDevice(bob, devices[0].tokenId).empty());
    QCOMPARE(accounts.revokeDevice(ann, devices[0].tokenId).size(), size_t(64));
    QVERIFY(accounts.setPassword(ann, "secret2", 0));
    QVERIFY(!accounts.authenticate(token, ""));
    QVERIFY(accounts.verifyPassword("ann@example.com", "secret2"));
    std::vector<std::string> ended;
    accounts.issueToken(bob, "{c}", "", "", "");
    QVERIFY(accounts.setDisabled(bob, true, &ended));
    QCOMPARE(ended.size(), size_t(1));
    QVERIFY(!accounts.verifyPassword("bob@example.com", "secret1"));
    QVERIFY(accounts.setDisabled(bob, false));
    QVERIFY(accounts.verifyPassword("bob@example.com", "secret1"));
    QVERIFY(accounts.registrationOpen());
    QVERIFY(accounts.setRegistrationOpen(false) && !accounts.registrationOpen());
    QVERIFY(accounts.setRegistrationOpen(true) && accounts.registrationOpen());
}

void TestServerStores::files()
{
    OPEN_STORE(store);
    FileStore files(store.db, store.path());
    std::string error;
    QVERIFY2(files.prepare(error), error.c_str());
    auto a = upload(files, "first file", 7);
    auto b = upload(files, "second file, longer", 7);
    auto c = upload(files, "anonymous", 0);
    QVERIFY(a && b && c);
    QCOMPARE(files.find(a->id)->sha256, crypto::sha256Hex("first file"));
    QCOMPARE(files.find(c->id)->userId, int64_t(0));

    const auto list = files.listForUser(7, 10);
    QCOMPARE(list.size(), size_t(2));
    QCOMPARE(list[0].id, b->id); // newest first
    int64_t count = 0, bytes = 0;
    files.usage(7, count, bytes);
    QCOMPARE(count, int64_t(2));
    QCOMPARE(bytes, int64_t(10 + 19));

    // A link that gives two views, then is gone.
    ShareRules twice;
    twice.maxViews = 2;
    auto d = upload(files, "twice", 7, twice);
    QVERIFY(d);
    QCOMPARE(files.takeView(d->id, 0), FileStore::View::Serve);
    QCOMPARE(files.takeView(d->id, 0), FileStore::View::Last);
    QCOMPARE(files.sweepExpired(text::now()), 1);
    QCOMPARE(files.takeView(d->id, 0), FileStore::View::Gone);
    QVERIFY(files.isGone(d->id));
    files.retire(d->id); // again: nothing changes, nothing fails
    QCOMPARE(files.takeView("nonexistent", 0), FileStore::View::Missing);

    QVERIFY(!files.removeForUser(a->id, 8));
    QVERIFY(files.removeForUser(a->id, 7));
    QVERIFY(!files.find(a->id));
    QVERIFY(!QFile::exists(QString::fromStdString(files.filePath(a->id))));
    QCOMPARE(files.removeAllForUser(7), 1);
    QVERIFY(files.find(c->id));
}

void TestServerStores::quotaHoldsAgainstUploadsSideBySide()
{
    OPEN_STORE(store);
    // On PostgreSQL the uploads commit on connections of their own.
    Database pool;
    std::string error;
    QVERIFY2(openStore(pool, store.location.toStdString(), store.path(), error, 8), error.c_str());
    Database& db = store.db.isPostgres() ? pool : store.db;
    Accounts accounts(db);
    const int64_t ann = accounts.addUser("ann@example.org", "secret1", "", error);
    QVERIFY(ann > 0);
    QVERIFY(accounts.setQuota(ann, 1000 * 1000));
    FileStore files(db, store.path());
    QVERIFY2(files.prepare(error), error.c_str());
    const std::string bytes(400 * 1000, 'q');
    std::atomic<int> stored{0}, refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 20; ++i)
        threads.emplace_back([&] {
            std::unique_ptr<UploadFile> part = files.begin();
            if (!part || !part->open() || !part->write(bytes.data(), bytes.size()))
                return;
            std::string failure;
            QuotaRefusal full;
            if (files.commit(*part, "big.bin", "", ann, "", failure, {}, &full))
                ++stored;
            else if (full.refused && full.quota == 1000 * 1000)
                ++refused;
        });
    for (auto& t : threads)
        t.join();
    QCOMPARE(stored.load(), 2);
    QCOMPARE(refused.load(), 18);
    int64_t count = 0, used = 0;
    files.usage(ann, count, used);
    QCOMPARE(used, int64_t(800 * 1000));
}

void TestServerStores::viewsTakenSideBySide()
{
    OPEN_STORE(store);
    // Two servers of 8 connections each on PostgreSQL.
    Database first, second;
    std::string error;
    QVERIFY(openStore(first, store.location.toStdString(), store.path(), error, 8));
    QVERIFY(openStore(second, store.location.toStdString(), store.path(), error, 8));
    FileStore one(first, store.path()), two(second, store.path());
    QVERIFY2(one.prepare(error), error.c_str());
    for (const int64_t allowed : {1, 3}) {
        ShareRules rules;
        rules.maxViews = allowed;
        const auto file = upload(one, "seen " + std::to_string(allowed) + " times", 0, rules);
        QVERIFY(file);
        std::atomic<int> served{0}, last{0}, gone{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 40; ++i)
            threads.emplace_back([&, i] {
                switch ((i % 2 ? one : two).takeView(file->id, text::now())) {
                case FileStore::View::Serve:
                    ++served;
                    break;
                case FileStore::View::Last:
                    ++last;
                    break;
                case FileStore::View::Gone:
                    ++gone;
                    break;
                case FileStore::View::Missing:
                    break;
                }
            });
        for (auto& t : threads)
            t.join();
        QCOMPARE(served.load(), int(allowed) - 1);
        QCOMPARE(last.load(), 1);
        QCOMPARE(gone.load(), 40 - int(allowed));
        QCOMPARE(one.find(file->id)->views, allowed);
    }
}

void TestServerStores::push()
{
    OPEN_STORE(store);
    PushHub hub(store.db);
    const auto poll = PushHub::parseIdentifier("zorvaneinstallation1,zorvaneanonymousUser");
    const auto other = PushHub::parseIdentifier("zorvaneinstallation2,zorvaneanonymousUser");
    const std::chrono::milliseconds none(50);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(hub.enqueue("c:zorvaneinstallation1", "{\"n\":" + std::to_string(i) + "}", false, 60));
    QVERIFY(hub.enqueue("c:zorvaneanonymousUser", "{\"all\":1}", true, 60));
    // Direct commands in order and once; the broadcast once per client.
    QCOMPARE(hub.wait(poll, none), std::string("{\"n\":1}"));
    QCOMPARE(hub.wait(poll, none), std::string("{\"n\":2}"));
    QCOMPARE(hub.wait(poll, none), std::string("{\"n\":3}"));
    QCOMPARE(hub.wait(poll, none), std::string("{\"all\":1}"));
    QCOMPARE(hub.wait(poll, none), std::string());
    QCOMPARE(hub.wait(other, none), std::string("{\"all\":1}"));
    QCOMPARE(hub.wait(other, none), std::string());

    // A clipboard command carries the text as it is when delivered, and a
    // later one replaces an earlier one still waiting.
    Accounts accounts(store.db);
    std::string error;
    const int64_t ann = accounts.addUser("ann@example.org", "secret1", "", error);
    QVERIFY(accounts.setClipboard(ann, "old"));
    QVERIFY(hub.queueClipboard("c:zorvaneinstallation1", ann, 60));
    QVERIFY(hub.queueClipboard("c:zorvaneinstallation1", ann, 60));
    QVERIFY(accounts.setClipboard(ann, "new"));
    QCOMPARE(hub.wait(poll, none), std::string("{\"SetClipboard\":\"new\"}"));
    QCOMPARE(hub.wait(poll, none), std::string());

    // Polls of direct channels alone, or of broadcast channels alone.
    const auto direct = PushHub::parseIdentifier("zorvaneinstallation3");
    const auto everyone = PushHub::parseIdentifier("zorvaneregisterUser");
    QVERIFY(hub.enqueue("c:zorvaneinstallation3", "{\"d\":1}", false, 60));
    QVERIFY(hub.enqueue("c:zorvaneregisterUser", "{\"b\":1}", true, 60));
    QCOMPARE(hub.wait(direct, none), std::string("{\"d\":1}"));
    QCOMPARE(hub.wait(everyone, none), std::string("{\"b\":1}"));
    QCOMPARE(hub.wait(direct, none), std::string());

    // At most kMaxPerChannel wait on a channel; the oldest give way.
    for (int i = 0; i < PushHub::kMaxPerChannel + 3; ++i)
        QVERIFY(hub.enqueue("c:zorvaneinstallation2", "{\"n\":" + std::to_string(i) + "}", false, 60));
    QCOMPARE(hub.wait(other, none), std::string("{\"n\":3}"));
}

void TestServerStores::analyticsUploadKeysAndReleases()
{
    OPEN_STORE(store);
    Analytics analytics(store.db);
    QVERIFY(analytics.record("127.0.0.1", "cid=1&t=event&ec=app&ea=start&av=2.1"));
    QVERIFY(analytics.record("127.0.0.1", "cid=2&t=pageview&dp=%2Fhome&av=2.1"));
    const QString summary = QString::fromStdString(analytics.summary());
    QVERIFY2(summary.contains(QStringLiteral("hits: 2")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("app / start")), qPrintable(summary));
    QVERIFY(QString::fromStdString(analytics.last(1)).contains(QStringLiteral("cid=2")));

    Accounts accounts(store.db);
    std::string error;
    const int64_t ann = accounts.addUser("ann@example.org", "secret1", "", error);
    UploadKeys keys(store.db);
    const std::string key = keys.issue(ann);
    QCOMPARE(keys.userOf(key).value_or(0), ann);
    const std::string replaced = keys.issue(ann);
    QVERIFY(!keys.userOf(key));
    QCOMPARE(keys.userOf(replaced).value_or(0), ann);
    QVERIFY(keys.revoke(ann));
    QVERIFY(!keys.revoke(ann));
    QVERIFY(!keys.userOf(replaced));

    // Releases: the newest per system, a version found again, republishing
    // makes it the newest.
    std::string publicKey, manifest;
    const std::string base = store.path() + "/signing";
    QVERIFY2(updates::keygen(base, false, publicKey, error), error.c_str());
    const std::string zip = writeFile(store.path() + "/u.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    for (const char* version : {"5", "7", "6"})
        QVERIFY2(updates::publish(store.db, store.path(), "linux", version, zip, base + ".key",
                                  false, "notes", manifest, error),
                 error.c_str());
    QVERIFY(updates::publish(store.db, store.path(), "windows", "3", zip, base + ".key", true, "",
                             manifest, error));
    auto latest = updates::latestPerOs(store.db);
    QCOMPARE(latest.size(), size_t(2));
    QCOMPARE(latest[0].os, std::string("linux"));
    QCOMPARE(latest[0].version, int64_t(6));
    QVERIFY(latest[1].silent);
    QCOMPARE(updates::findVersion(store.db, 7)->size, int64_t(22));
    QVERIFY(updates::publish(store.db, store.path(), "linux", "5", zip, base + ".key", false, "",
                             manifest, error));
    QCOMPARE(updates::latestPerOs(store.db)[0].version, int64_t(5));
}

void TestServerStores::signInThrottle()
{
    OPEN_STORE(store);
    // Two servers: on PostgreSQL they count together, through the database.
    Database second;
    std::string error;
    QVERIFY(openStore(second, store.location.toStdString(), store.path(), error));
    LoginThrottle one, two;
    if (store.db.isPostgres()) {
        one.shareThrough(store.db);
        two.shareThrough(second);
    }
    LoginThrottle& other = store.db.isPostgres() ? two : one;
    for (int i = 0; i < LoginThrottle::kPairFailures - 1; ++i) {
        QCOMPARE(one.retryAfter("Ann@example.org", "10.0.0.1"), 0);
        (i % 2 ? one : other).failed("ann@example.org", "10.0.0.1");
    }
    QCOMPARE(other.retryAfter("ann@example.org", "10.0.0.1"), 0);
    one.failed("ANN@example.org", "10.0.0.1");
    const int wait = other.retryAfter("ann@example.org", "10.0.0.1");
    QVERIFY2(wait >= 1 && wait <= 2, qPrintable(QString::number(wait)));
    // Another address may still try that account, and that address others.
    QCOMPARE(other.retryAfter("ann@example.org", "10.0.0.2"), 0);
    QCOMPARE(other.retryAfter("bob@example.org", "10.0.0.1"), 0);
    // The owner signing in elsewhere leaves the guessing address blocked;
    // a success on that pair clears it.
    other.succeeded("ann@example.org", "10.0.0.2");
    QVERIFY(one.retryAfter("ann@example.org", "10.0.0.1") > 0);
    one.succeeded("ann@example.org", "10.0.0.1");
    QCOMPARE(other.retryAfter("ann@example.org", "10.0.0.1"), 0);
    // Codes count on the address alone.
    for (int i = 0; i < LoginThrottle::kAddressFailures - LoginThrottle::kPairFailures; ++i)
        one.codeFailed("10.0.0.1");
    QVERIFY(other.codeRetryAfter("10.0.0.1") > 0);
    QVERIFY(other.retryAfter("carol@example.org", "10.0.0.1") > 0);
    QCOMPARE(other.codeRetryAfter("10.0.0.3"), 0);
}

void TestServerStores::triesSideBySideAreCountedBeforeTheirCheck()
{
    OPEN_STORE(store);
    // Two servers of 8 connections each on PostgreSQL; one in memory on SQLite.
    Database first, second;
    std::string error;
    QVERIFY(openStore(first, store.location.toStdString(), store.path(), error, 8));
    QVERIFY(openStore(second, store.location.toStdString(), store.path(), error, 8));
    LoginThrottle one, two;
    if (store.db.isPostgres()) {
        one.shareThrough(first);
        two.shareThrough(second);
    }
    LoginThrottle& other = store.db.isPostgres() ? two : one;
    std::atomic<int> admitted{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 40; ++i)
        threads.emplace_back([&, i] {
            if ((i % 2 ? one : other).admit("file:abc", "10.0.0.9") == 0)
                ++admitted;
        });
    for (auto& t : threads)
        t.join();
    QCOMPARE(admitted.load(), LoginThrottle::kPairFailures);
    // Wrong ones stay counted; a try the server was too busy to check is not
    // held against anyone, and a right one clears the file's counts.
    QVERIFY(one.admit("file:abc", "10.0.0.9") > 0);
    QCOMPARE(other.admit("file:abc", "10.0.0.10"), 0);
    one.settle("file:abc", "10.0.0.10", LoginThrottle::Outcome::Unchecked);
    for (int i = 0; i < LoginThrottle::kPairFailures - 1; ++i) {
        QCOMPARE(other.admit("file:abc", "10.0.0.10"), 0);
        one.settle("file:abc", "10.0.0.10", LoginThrottle::Outcome::Wrong);
    }
    QCOMPARE(one.admit("file:abc", "10.0.0.10"), 0);
    for (int i = 0; i < LoginThrottle::kPairFailures - 1; ++i) {
        QCOMPARE(other.admit("file:def", "10.0.0.10"), 0);
        one.settle("file:def", "10.0.0.10", LoginThrottle::Outcome::Wrong);
    }
    QCOMPARE(one.admit("file:def", "10.0.0.10"), 0);
    other.settle("file:def", "10.0.0.10", LoginThrottle::Outcome::Right);
    for (int i = 0; i < LoginThrottle::kPairFailures - 1; ++i) {
        QCOMPARE(other.admit("file:def", "10.0.0.10"), 0);
        one.settle("file:def", "10.0.0.10", LoginThrottle::Outcome::Wrong);
    }
    QCOMPARE(other.retryAfter("file:def", "10.0.0.10"), 0);
}

void TestServerStores::reopening()
{
    OPEN_STORE(store);
    Accounts accounts(store.db);
    std::string error;
    const int64_t ann = accounts.addUser("ann@example.org", "secret1", "", error);
    const std::string token = accounts.issueToken(ann, "{a}", "", "", "");
    // A second connection (another process) sees the same store, and making
    // the tables again changes nothing.
    Database second;
    QVERIFY2(openStore(second, store.location.toStdString(), store.path(), error), error.c_str());
    QVERIFY2(createSchema(second), "the tables could not be made again");
    Accounts other(second);
    QVERIFY(other.authenticate(token, ""));
    QVERIFY(other.revokeUser(ann) == 1);
    QVERIFY(!accounts.authenticate(token, ""));
    // Queued commands show as a new data version to the other connection.
    const int64_t before = store.db.dataVersion();
    PushHub(second).enqueue("c:zorvanex", "{}", false, 60);
    QVERIFY(store.db.dataVersion() != before);
}

QTEST_GUILESS_MAIN(TestServerStores)
#include "tst_serverstores.moc"
