// SPDX-License-Identifier: GPL-3.0-or-later
// Many clients uploading at once, and a server killed with SIGKILL in the
// middle of it: every upload that was answered survives intact.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// A full batch is kClients times kFilesPerClient, so 20 threads of 50 files each make 1000
// uploads, and both tests compare their counts against this product.
constexpr int kClients = 20;
constexpr int kFilesPerClient = 50;

// Holds what a later fetch must give back for one upload: the path to ask for and the hex SHA-256
// of the bytes that were sent.
struct Uploaded {
    QString path; // the public link without scheme and host
    QByteArray sha256;
};

// Shared by every upload thread of one run. The mutex guards done, and the counters are atomic so
// another thread can read answered while the uploads are still going on.
struct Batch {
    std::mutex mutex;
    QList<Uploaded> done;
    std::atomic<int> failures{0};
    std::atomic<int> answered{0};
};

// Builds the same bytes for the same seed, so a content hash can be taken at upload time. The
// upper bound of bounded is exclusive, so the size runs from 1 to 49151 bytes.
QByteArray content(quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(static_cast<int>(random.bounded(1, 48 * 1024)), Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

// Uploads from kClients threads until each has sent kFilesPerClient files or
// the server is gone.
void runBatch(int port, quint32 seedBase, Batch& batch)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < kClients; ++t) {
        threads.emplace_back([&, t] {
            CloudClient client(port);
            for (int i = 0; i < kFilesPerClient; ++i) {
                // Because i stays below 1000, t * 1000 + i gives each thread and file its own
                // seed. With seedBase 1 the seeds run from 1 to 19050; with seedBase 500000 they
                // start at 500000, so the two batches never share content.
                const QByteArray bytes = content(seedBase + static_cast<quint32>(t * 1000 + i));
                const HttpReply reply =
                    client.upload(bytes, QString("c%1-%2.bin").arg(t).arg(i),
                                  "application/octet-stream", "lang=en&ver=203&uuid=concurrency");
                // Status 0 means no HTTP answer came back at all. The thread then ends instead of
                // counting a failure, which is how a killed server stops every thread early.
                if (reply.status == 0)
                    return; // the server is gone
                const QJsonObject json = reply.json();
                // This counts every answer, including those that report a failure.
                ++batch.answered;
                if (json.value("success").toString() != "true") {
                    ++batch.failures;
                    continue;
                }
                // Only the append needs the lock, because QList itself is not safe to change from
                // several threads at once.
                std::lock_guard lock(batch.mutex);
                batch.done.append(
                    {CloudClient::pathOf(json.value("fileurl").toString()),
                     QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()});
            }
        });
    }
    // Joining every thread before returning means the caller sees the batch in its final state.
    for (auto& t : threads)
        t.join();
}

// Fetches every file with a few threads; returns the number that differ.
int countDamaged(int port, const QList<Uploaded>& files)
{
    std::atomic<int> damaged{0};
    std::vector<std::thread> threads;
    const int n = 4;
    for (int t = 0; t < n; ++t) {
        threads.emplace_back([&, t] {
            CloudClient client(port);
            // Thread t checks indices t, t+4, t+8 and so on, so each file is fetched by exactly
            // one thread. With 10 files, thread 1 checks 1, 5 and 9.
            for (int i = t; i < files.size(); i += n) {
                HttpReply head;
                // A file counts as damaged if its hash differs or if the answer is not a 200.
                if (client.fetchSha256(files.at(i).path, &head, nullptr) != files.at(i).sha256 ||
                    head.status != 200)
                    ++damaged;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    return damaged;
}

} // namespace

class TestCloudConcurrency : public QObject {
    Q_OBJECT

private slots:
    // Both tests share one server process. The second test re-checks firstBatch, which the first
    // test fills, so it depends on QtTest running the slots in the order they are declared.
    void initTestCase() { QVERIFY(server.start()); }
    void thousandUploadsFromTwentyClients();
    void killedServerKeepsAnsweredUploads();

private:
    CloudServerProcess server;
    QList<Uploaded> firstBatch;
};

void TestCloudConcurrency::thousandUploadsFromTwentyClients()
{
    Batch batch;
    runBatch(server.port(), 1, batch);
    QCOMPARE(batch.failures.load(), 0);
    QCOMPARE(batch.done.size(), kClients * kFilesPerClient);
    QSet<QString> links;
    for (const auto& u : batch.done)
        links.insert(u.path);
    // If the set of paths is as large as the list, every upload got a link of its own.
    QCOMPARE(links.size(), batch.done.size());
    QCOMPARE(countDamaged(server.port(), batch.done), 0);
    firstBatch = batch.done;
}

void TestCloudConcurrency::killedServerKeepsAnsweredUploads()
{
    Batch batch;
    // The uploads run in the background so the main thread can watch the counter and kill the
    // server in the middle of them.
    std::thread uploads([&] { runBatch(server.port(), 500000, batch); });
    QTRY_VERIFY_WITH_TIMEOUT(batch.answered.load() >= 300, 30000);
    server.kill9();
    uploads.join();
    // A size of at least 300 means the uploads answered before the kill were recorded. A size
    // below 1000 proves the kill cut the batch short.
    QVERIFY(batch.done.size() >= 300);
    QVERIFY(batch.done.size() < kClients * kFilesPerClient);

    // What a crash between storing the bytes and recording them leaves behind.
    const QString orphan = server.dataDir() + "/files/ff/ffffffffffffffffffffffff";
    QDir().mkpath(QFileInfo(orphan).path());
    QFile(orphan).open(QIODevice::WriteOnly);
    QFile(server.dataDir() + "/tmp/cut-off.part").open(QIODevice::WriteOnly);

    QVERIFY(server.start());
    // After the restart, the file with no record behind it must be gone.
    QVERIFY(!QFile::exists(orphan));
    // Both batches are checked, the one from before this test and the one cut short by the kill.
    QCOMPARE(countDamaged(server.port(), firstBatch + batch.done), 0);
    // Leftovers of the cut-off uploads are gone; every stored file is served.
    QCOMPARE(QDir(server.dataDir() + "/tmp").entryList(QDir::Files).size(), 0);
    CloudClient client(server.port());
    int onDisk = 0;
    QDirIterator it(server.dataDir() + "/files", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString id = QFileInfo(it.next()).fileName();
        QCOMPARE(client.get("/f/" + id + "/x").status, 200);
        ++onDisk;
    }
    // This uses at least rather than equal, so extra files on disk, such as ones stored before the
    // kill whose answer never arrived, still pass.
    QVERIFY(onDisk >= firstBatch.size() + batch.done.size());
}

QTEST_GUILESS_MAIN(TestCloudConcurrency)
#include "tst_cloudconcurrency.moc"
