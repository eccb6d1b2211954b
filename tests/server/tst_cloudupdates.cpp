// SPDX-License-Identifier: GPL-3.0-or-later
// Update publishing: keygen, publish-update, the signed manifest as the app
// reads it, the archive, and the release pages.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// Ed25519 verification as an updater would do it, from the raw public key.
bool verify(const QByteArray& publicRaw, const QByteArray& message, const QByteArray& signature)
{
    // Builds the OpenSSL key straight from the 32 raw bytes rather than from PEM. A key of the
    // wrong length gives null, so verification returns false instead of going further.
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicRaw.constData()),
        static_cast<size_t>(publicRaw.size()));
    if (!key)
        return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 is one-shot: no digest type is named and the whole message goes to EVP_DigestVerify
    // in one call. Only a return of exactly 1 counts as valid, so errors and mismatches both give
    // false.
    const bool ok =
        EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) > 0 &&
        EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()),
                         static_cast<size_t>(signature.size()),
                         reinterpret_cast<const unsigned char*>(message.constData()),
                         static_cast<size_t>(message.size())) == 1;
    // Both OpenSSL objects are released whether or not verification succeeded.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

// Reads a PEM public key file and returns its raw 32-byte Ed25519 form. It returns an empty array
// if the file cannot be opened, does not parse, or has no raw form. Tests compare the result with
// the base64 key that keygen prints.
QByteArray rawKeyFromPem(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pem = f.readAll();
    BIO* bio = BIO_new_mem_buf(pem.constData(), pem.size());
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // The buffer is sized for an Ed25519 public key, and EVP_PKEY_get_raw_public_key fills it and
    // rewrites length. Clearing on failure makes every error return empty, which never equals a
    // 32-byte key in the comparisons.
    QByteArray raw(32, '\0');
    size_t length = 32;
    if (!key || EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(raw.data()),
                                            &length) <= 0)
        raw.clear();
    EVP_PKEY_free(key);
    return raw;
}

// True only when the file opened and every byte was written; a short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// The slots run in declaration order and share state. keygen sets keyBase and publicRaw, which the
// publish slots sign and verify with. The 204 publish supplies the notes releasePages reads, and
// silentFlag leaves 205 published, which badPublishArguments expects to stay.
class TestCloudUpdates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keygenWritesAKeyPair();
    void manifestIsSignedForTheArchive();
    void silentFlag();
    void badPublishArguments_data();
    void badPublishArguments();
    void releasePages();

private:
    // One server process serves every slot, so its data directory and published updates persist
    // from one test to the next.
    CloudServerProcess server;
    QTemporaryDir work;
    QString keyBase;
    QByteArray publicRaw;
    QByteArray archive;
};

void TestCloudUpdates::initTestCase()
{
    QVERIFY(server.start());
    // The ZIP local file header signature, followed by 20000 random bytes, gives a 20004-byte
    // archive. Its SHA-256 differs on each run, so a stale or guessed digest cannot pass.
    archive = QByteArray("PK\x03\x04", 4);
    for (int i = 0; i < 20000; ++i)
        archive += static_cast<char>(QRandomGenerator::global()->bounded(256));
    QVERIFY(writeFile(work.path() + "/update.zip", archive));
    // A .zip name over plain text, used by the "not a ZIP" row of badPublishArguments.
    QVERIFY(writeFile(work.path() + "/notzip.zip", "just text"));
}

void TestCloudUpdates::keygenWritesAKeyPair()
{
    // The keys subdirectory does not exist yet in the fresh temporary directory, so keygen has to
    // create it; .key and .pub are appended to this base.
    keyBase = work.path() + "/keys/signing";
    const CommandResult made = server.command({"keygen", "--out", keyBase});
    QCOMPARE(made.exitCode, 0);
    // The captured group is the base64 raw key. It is decoded and compared with the .pub file,
    // proving both forms describe the same key.
    const auto m =
        QRegularExpression("public key \\(raw 32 bytes, base64\\): (\\S+)").match(made.out);
    QVERIFY(m.hasMatch());
    publicRaw = QByteArray::fromBase64(m.captured(1).toLatin1());
    QCOMPARE(publicRaw.size(), 32);
    QCOMPARE(rawKeyFromPem(keyBase + ".pub"), publicRaw);
    // Masks the group and other read/write bits; an empty result means only the owner can read or
    // write the private key.
    QCOMPARE(QFile(keyBase + ".key").permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());

    // An existing key is never replaced by accident.
    const CommandResult again = server.command({"keygen", "--out", keyBase});
    // Exit code 1, a hint naming --force, and an unchanged public key show that the second run did
    // not overwrite the pair.
    QCOMPARE(again.exitCode, 1);
    QVERIFY(again.err.contains("--force"));
    QCOMPARE(rawKeyFromPem(keyBase + ".pub"), publicRaw);

    // Default place: the data directory.
    QCOMPARE(server.command({"keygen"}).exitCode, 0);
    // Without --out, the key goes to update-signing.key in the server's data directory, apart from
    // keyBase.
    QVERIFY(QFile::exists(server.dataDir() + "/update-signing.key"));
}

void TestCloudUpdates::manifestIsSignedForTheArchive()
{
    // The notes carry HTML markup on purpose; releasePages later checks that they come back
    // escaped.
    const CommandResult published =
        server.command({"publish-update", "--os", "debian", "--version", "204", "--zip",
                        work.path() + "/update.zip", "--key", keyBase + ".key", "--notes",
                        "Faster uploads <b>and</b> fixes"});
    QCOMPARE(published.exitCode, 0);

    CloudClient client(server.port());
    const HttpReply json = client.get("/updates/debian/update.json");
    QCOMPARE(json.status, 200);
    QCOMPARE(json.header("Content-Type"), QString("application/json"));
    const QJsonObject manifest = QJsonDocument::fromJson(json.body).object();
    QCOMPARE(manifest.value("version").toString(), QString("204"));
    // The value is compared as the string "false"; a JSON boolean would read back through toString
    // as empty and fail.
    QCOMPARE(manifest.value("silent").toString(), QString("false"));
    const QString sha = manifest.value("sha256").toString();
    // The manifest's lowercase hex digest must match the bytes actually published, in the same
    // form QByteArray::toHex gives.
    QCOMPARE(sha.toLatin1(), QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());
    const QByteArray signature =
        QByteArray::fromBase64(manifest.value("signature").toString().toLatin1());
    // Ed25519 signatures are 64 bytes, so a bad base64 value or another scheme fails here before
    // verification.
    QCOMPARE(signature.size(), 64);

    // The signed message is os, version and hex sha256 joined by newlines. The two negative checks
    // show that both os and version are bound in, so the signature does not fit another version or
    // platform.
    QVERIFY(verify(publicRaw, "debian\n204\n" + sha.toLatin1(), signature));
    QVERIFY(!verify(publicRaw, "debian\n205\n" + sha.toLatin1(), signature));
    QVERIFY(!verify(publicRaw, "windows\n204\n" + sha.toLatin1(), signature));

    const HttpReply zip = client.get("/updates/debian/update.zip");
    QCOMPARE(zip.status, 200);
    QCOMPARE(zip.body, archive);
    // Only debian was published, so windows has no manifest, and a dot-dot path does not reach
    // anything outside the per-os directories.
    QCOMPARE(client.get("/updates/windows/update.json").status, 404);
    QCOMPARE(client.get("/updates/../update.json").status, 404);
}

void TestCloudUpdates::silentFlag()
{
    // Publishing the same archive as 205 with --silent replaces the debian manifest; the later
    // slots rely on 205 being current.
    QCOMPARE(server
                 .command({"publish-update", "--os", "debian", "--version", "205", "--zip",
                           work.path() + "/update.zip", "--key", keyBase + ".key", "--silent"})
                 .exitCode,
             0);
    CloudClient client(server.port());
    const QJsonObject manifest = client.get("/updates/debian/update.json").json();
    QCOMPARE(manifest.value("version").toString(), QString("205"));
    QCOMPARE(manifest.value("silent").toString(), QString("true"));
}

void TestCloudUpdates::badPublishArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString zip = work.path() + "/update.zip";
    // The same path keygenWritesAKeyPair created, so every row except the bad-key ones has a
    // usable key.
    const QString key = work.path() + "/keys/signing.key";
    // Each row is missing one argument or has one bad one; message is a substring the command must
    // print to stderr.
    QTest::newRow("no key") << QStringList{"--os", "debian", "--version", "9", "--zip", zip}
                            << "--key";
    QTest::newRow("version not a number")
        << QStringList{"--os", "debian", "--version", "20x", "--zip", zip, "--key", key}
        << "--version";
    // An os value that climbs out of the updates tree; the test also checks that no etc directory
    // appeared in the data directory.
    QTest::newRow("os with a path")
        << QStringList{"--os", "../../etc", "--version", "9", "--zip", zip, "--key", key} << "--os";
    QTest::newRow("not a zip") << QStringList{"--os",  "debian", "--version",
                                              "9",     "--zip",  work.path() + "/notzip.zip",
                                              "--key", key}
                               << "not a ZIP";
    // A public key passed where the private one belongs must be refused with a message naming the
    // expected key type.
    QTest::newRow("public key given")
        << QStringList{"--os",  "debian", "--version", "9",
                       "--zip", zip,      "--key",     work.path() + "/keys/signing.pub"}
        << "Ed25519 private key";
    // Refused for the unknown option even though --version, --zip and --key are also absent.
    QTest::newRow("unknown option") << QStringList{"--os", "debian", "--bogus"} << "unknown option";
}

void TestCloudUpdates::badPublishArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CommandResult r = server.command(QStringList{"publish-update"} + args);
    // Either failure code is accepted; QVERIFY2 prints stderr when the expected text is missing.
    QVERIFY(r.exitCode == 1 || r.exitCode == 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(server.dataDir() + "/etc"));
    // The published version stays what it was.
    CloudClient client(server.port());
    // Every refused publish leaves silentFlag's 205 manifest in place.
    QCOMPARE(client.get("/updates/debian/update.json").json().value("version").toString(),
             QString("205"));
}

void TestCloudUpdates::releasePages()
{
    CloudClient client(server.port());
    // The language prefix is optional, and doubled or trailing slashes are tolerated. The notes of
    // 204 are still served after 205 replaced it in the manifest.
    for (const char* path : {"/en/update/204", "/update/204", "//de/update/204/"}) {
        const HttpReply page = client.get(path);
        QCOMPARE(page.status, 200);
        // The notes published with 204, with their angle brackets HTML-escaped.
        QVERIFY(page.body.contains("Faster uploads &lt;b&gt;and&lt;/b&gt; fixes"));
    }
    // A version with no notes still gets a page body saying so.
    QVERIFY(client.get("/en/update/999").body.contains("No release notes"));
    // With the fail_update query, the download page adds a notice and a link to the debian
    // archive; without the query, the notice is absent.
    const HttpReply download = client.get("/en/download/?fail_update");
    QCOMPARE(download.status, 200);
    QVERIFY(download.body.contains("did not complete"));
    QVERIFY(download.body.contains("/updates/debian/update.zip"));
    QVERIFY(!client.get("/download/").body.contains("did not complete"));
}

QTEST_GUILESS_MAIN(TestCloudUpdates)
#include "tst_cloudupdates.moc"
