// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/updates.h"

#include "store/database.h"
#include "store/statement.h"
#include "store/transaction.h"
#include "util/crypto.h"
#include "util/json.h"
#include "util/sha256.h"
#include "util/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace updates {

namespace {

// With exclusive set, O_EXCL makes an existing file fail the call; otherwise O_TRUNC empties it.
// The mode applies only when the file is created. close runs even after a short write, so the
// descriptor is closed either way, and a failure of either step returns false.
bool writeFile(const std::string& path, const std::string& data, mode_t mode, bool exclusive)
{
    int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC), mode);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// Reads the whole file in binary mode into data; false only when it cannot be opened.
bool readFile(const std::string& path, std::string& data)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    data = ss.str();
    return true;
}

// Column order must match the SELECT lists of latestPerOs and findVersion: os, version, silent,
// sha256, size, notes, published. silent is stored as an integer and any nonzero value reads as
// true.
Release readRelease(Statement& st)
{
    Release r;
    r.os = st.text(0);
    r.version = st.integer(1);
    r.silent = st.integer(2) != 0;
    r.sha256 = st.text(3);
    r.size = st.integer(4);
    r.notes = st.text(5);
    r.published = st.integer(6);
    return r;
}

// The archive as copied next to its final place.
struct CopiedArchive {
    std::string sha256; // lower-case hex
    int64_t size = 0;
};

// --os and --version as publish-update takes them; `number` is the version.
bool checkRelease(const std::string& os, const std::string& version, int64_t& number,
                  std::string& error)
{
    if (!validOs(os)) {
        error = "--os must be 1 to 32 characters of a-z, 0-9, '-', '_' or '.'";
        return false;
    }
    // The leading-zero test runs only after the parse succeeded, so version is not empty there. It
    // keeps the text that is signed and written to the manifest equal to the stored number's
    // decimal form: "12" gives 12, while "012" and "0" are refused.
    if (!text::parseInt64(version, number) || number <= 0 || version[0] == '0') {
        error = "--version must be a positive decimal integer";
        return false;
    }
    return true;
}

// Opens the archive and checks that it starts like a ZIP archive; the
// stream is left at its start.
bool openArchive(const std::string& zipPath, std::ifstream& zip, std::string& error)
{
    zip.open(zipPath, std::ios::binary);
    if (!zip) {
        error = "cannot read " + zipPath;
        return false;
    }
    // Accepts a local file header or an end-of-central-directory record; the latter is how an
    // empty ZIP archive begins. A file shorter than four bytes fails the gcount test.
    char magic[4] = {};
    zip.read(magic, 4);
    if (zip.gcount() != 4 ||
        (std::memcmp(magic, "PK\x03\x04", 4) != 0 && std::memcmp(magic, "PK\x05\x06", 4) != 0)) {
        error = zipPath + " is not a ZIP archive";
        return false;
    }
    // Rewinds so that the copy and its hash include the four bytes just read.
    zip.seekg(0);
    return true;
}

// Copies the archive to partPath, hashing it on the way. A part that could
// not be written is removed.
bool copyArchive(std::ifstream& zip, const std::string& partPath, CopiedArchive& copied,
                 std::string& error)
{
    std::ofstream out(partPath, std::ios::binary | std::ios::trunc);
    Sha256 hash;
    int64_t size = 0;
    // The input is read in 64 KiB chunks. The last, partial read sets the stream's fail state but
    // still reports its bytes through gcount, so they are hashed and written before the loop ends.
    std::vector<char> buf(1 << 16);
    while (zip) {
        zip.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        const auto n = static_cast<size_t>(zip.gcount());
        if (n == 0)
            break;
        hash.update(buf.data(), n);
        out.write(buf.data(), static_cast<std::streamsize>(n));
        size += static_cast<int64_t>(n);
    }
    out.close();
    // A failed open, any failed write and a failed close all leave the stream in a failed state,
    // so this one test covers them.
    if (!out) {
        std::error_code ec;
        fs::remove(partPath, ec);
        error = "cannot write " + partPath;
        return false;
    }
    copied.sha256 = hash.hex();
    copied.size = size;
    return true;
}

std::string manifestJson(const std::string& os, const std::string& version, bool silent,
                         const CopiedArchive& archive, const std::string& signature,
                         int64_t published)
{
    return JsonObject()
        .add("version", version)
        .add("silent", silent ? "true" : "false")
        .add("sha256", archive.sha256)
        .add("signature", crypto::base64Encode(signature))
        .add("os", os)
        .add("size", std::to_string(archive.size))
        .add("published", text::isoTime(published))
        .str();
}

// Puts update.zip and update.json in place. The archive goes first: a reader
// that sees the new manifest finds the archive it describes.
bool installFiles(const std::string& dir, const std::string& zipPart, const std::string& manifest,
                  std::string& error)
{
    // The manifest also goes through a part file and a rename, so update.json is replaced by a
    // rename within the same folder rather than rewritten in place.
    const std::string jsonPart = dir + "/update.json.part";
    if (!writeFile(jsonPart, manifest + "\n", 0644, false) ||
        std::rename(zipPart.c_str(), (dir + "/update.zip").c_str()) != 0 ||
        std::rename(jsonPart.c_str(), (dir + "/update.json").c_str()) != 0) {
        error = "cannot install the files in " + dir;
        return false;
    }
    return true;
}

bool recordRelease(Database& db, const Release& r, std::string& error)
{
    // A release published again replaces the earlier row and becomes the
    // newest of its system.
    Transaction tx(db);
    // Delete and insert run inside one transaction. Because the row is inserted again, it gets the
    // highest rowid, which is what latestPerOs and findVersion order by.
    Statement old(db, "DELETE FROM releases WHERE os = ? AND version = ?");
    old.bind(1, r.os).bind(2, r.version);
    Statement st(db, "INSERT INTO releases(os, version, silent, sha256, size, notes,"
                     " published) VALUES(?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, r.os)
        .bind(2, r.version)
        .bind(3, r.silent ? 1 : 0)
        .bind(4, r.sha256)
        .bind(5, r.size)
        .bind(6, r.notes)
        .bind(7, r.published);
    // Nothing runs unless the transaction began. Any later failure skips commit, so the
    // Transaction destructor rolls back the delete too.
    if (!tx.begun() || !old.run() || !st.run() || !tx.commit()) {
        error = "cannot record the release";
        return false;
    }
    return true;
}

} // namespace

bool validOs(const std::string& os)
{
    // The name must be 1 to 32 characters from a-z, 0-9, '-', '_' and '.', so it never holds a
    // slash. "." and ".." are refused too, so dataDir/updates/<os> names one folder directly below
    // updates.
    if (os.empty() || os.size() > 32)
        return false;
    for (unsigned char c : os)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.'))
            return false;
    return os != "." && os != "..";
}

std::string signedMessage(const std::string& os, const std::string& version,
                          const std::string& sha256Hex)
{
    // Example: os "x64", version "12" and hash h give "x64\n12\nh". The version is the text as
    // given, which checkRelease keeps equal to the number's decimal form.
    return os + "\n" + version + "\n" + sha256Hex;
}

bool keygen(const std::string& base, bool force, std::string& publicBase64, std::string& error)
{
    const std::string keyPath = base + ".key", pubPath = base + ".pub";
    if (!force && (fs::exists(keyPath) || fs::exists(pubPath))) {
        error = keyPath + " or " + pubPath + " exists already (use --force to replace them)";
        return false;
    }
    crypto::Ed25519Keys keys;
    if (!crypto::ed25519Generate(keys)) {
        error = "key generation failed";
        return false;
    }
    std::error_code ec;
    if (fs::path(keyPath).has_parent_path())
        fs::create_directories(fs::path(keyPath).parent_path(), ec);
    // The old private key is removed first because the exclusive open refuses existing files. The
    // new key is then created fresh with the requested mode instead of keeping an old file's
    // permissions. Removal errors are ignored; a file that remains makes the write fail. Without
    // force, the check above has already refused.
    fs::remove(keyPath, ec);
    if (!writeFile(keyPath, keys.privatePem, 0600, true) ||
        !writeFile(pubPath, keys.publicPem, 0644, false)) {
        error = "cannot write " + keyPath + " / " + pubPath + ": " + std::strerror(errno);
        return false;
    }
    // Base64 of the 32-byte raw public key, the form ed25519Verify takes once it is decoded.
    publicBase64 = crypto::base64Encode(keys.publicRaw);
    return true;
}

bool publish(Database& db, const std::string& dataDir, const std::string& os,
             const std::string& version, const std::string& zipPath, const std::string& keyPath,
             bool silent, const std::string& notes, std::string& manifest, std::string& error)
{
    // The release fields, the key file and the archive's magic are all checked before anything is
    // written. The key is parsed as Ed25519 only at signing.
    int64_t number = 0;
    if (!checkRelease(os, version, number, error))
        return false;
    std::string pem;
    if (!readFile(keyPath, pem)) {
        error = "cannot read the key " + keyPath;
        return false;
    }
    std::ifstream zip;
    if (!openArchive(zipPath, zip, error))
        return false;

    const std::string dir = dataDir + "/updates/" + os;
    std::error_code ec;
    // Errors here are ignored; if the folder is missing, copyArchive cannot write the part file
    // and reports that.
    fs::create_directories(dir, ec);
    const std::string zipPart = dir + "/update.zip.part";
    CopiedArchive archive;
    if (!copyArchive(zip, zipPart, archive, error))
        return false;
    std::string signature;
    // On failure the part file is removed and the key path is put before the signing error.
    if (!crypto::ed25519Sign(pem, signedMessage(os, version, archive.sha256), signature, error)) {
        fs::remove(zipPart, ec);
        error = keyPath + ": " + error;
        return false;
    }
    const int64_t now = text::now();
    manifest = manifestJson(os, version, silent, archive, signature, now);
    // The files are installed before the database row is recorded. The manifest text also goes
    // back to the caller.
    if (!installFiles(dir, zipPart, manifest, error))
        return false;
    Release release;
    release.os = os;
    release.version = number;
    release.silent = silent;
    release.sha256 = archive.sha256;
    release.size = archive.size;
    // The stored notes are made valid UTF-8; the manifest carries no notes.
    release.notes = text::sanitizeUtf8(notes);
    release.published = now;
    return recordRelease(db, release, error);
}

std::vector<Release> latestPerOs(Database& db)
{
    // The lock is held for the whole read. The subquery picks, for each os, its row with the
    // highest rowid, which is the one recorded last. Rows come sorted by os.
    auto lock = db.lock();
    Statement st(db, "SELECT os, version, silent, sha256, size, notes, published FROM releases r"
                     " WHERE rowid = (SELECT MAX(rowid) FROM releases q WHERE q.os = r.os)"
                     " ORDER BY os");
    std::vector<Release> out;
    while (st.step())
        out.push_back(readRelease(st));
    return out;
}

std::optional<Release> findVersion(Database& db, int64_t version)
{
    auto lock = db.lock();
    // Matches version alone, across every os. When several rows match, the one recorded last wins;
    // no match gives nullopt.
    Statement st(db, "SELECT os, version, silent, sha256, size, notes, published FROM releases"
                     " WHERE version = ? ORDER BY rowid DESC LIMIT 1");
    st.bind(1, version);
    if (st.step())
        return readRelease(st);
    return std::nullopt;
}

} // namespace updates
