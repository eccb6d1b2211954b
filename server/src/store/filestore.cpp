// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/filestore.h"

#include "media/thumbnail.h"
#include "store/database.h"
#include "store/statement.h"
#include "store/transaction.h"
#include "store/uploadfile.h"
#include "util/crypto.h"
#include "util/text.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The files.thumbnail column.
constexpr int kThumbnailMade = 1;
// The column's 0 means no thumbnail yet: the thumbnail = 0 queries pick those rows, and readFile
// leaves both flags false for it.
constexpr int kThumbnailFailed = 2;

// Reads the current row of a statement that selected kColumns, in that order. A null user_id,
// which commit binds for uploads with no user, comes back as 0.
StoredFile readFile(Statement& st)
{
    StoredFile f;
    f.id = st.text(0);
    f.userId = st.isNull(1) ? 0 : st.integer(1);
    f.name = st.text(2);
    f.mime = st.text(3);
    f.size = st.integer(4);
    f.sha256 = st.text(5);
    f.thumbnail = st.integer(6) == kThumbnailMade;
    f.thumbnailFailed = st.integer(6) == kThumbnailFailed;
    f.created = st.integer(7);
    f.expires = st.integer(8);
    f.maxViews = st.integer(9);
    f.views = st.integer(10);
    f.passHash = st.text(11);
    f.deleteHash = st.text(12);
    return f;
}

// Leftovers in a shared folder may be another server's work in progress:
// only old ones are removed.
constexpr auto kSharedLeftoverAge = std::chrono::hours(1);
// prepare deletes files and folders under the shared tmp folder once they are older than this.
constexpr auto kSharedUploadAge = std::chrono::hours(24);
// A claimed thumbnail job goes to another server when not done by then.
constexpr int64_t kThumbnailClaimSeconds = 600;

// The host name with every character other than a letter, digit or '-' turned into '_', then a dot
// and the process id, such as "web-1.4321". The buffer passes one byte less than its size, so the
// name stays null-terminated. In shared mode this is the folder name of this process's uploads.
std::string processName()
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::string name;
    for (const char* p = host; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) || *p == '-' ? *p : '_';
    return (name.empty() ? "host" : name) + "." + std::to_string(::getpid());
}

// Reports false when the time cannot be read, so an entry whose age is unknown is kept.
bool olderThan(const fs::directory_entry& entry, fs::file_time_type::duration age)
{
    std::error_code ec;
    const auto modified = entry.last_write_time(ec);
    return !ec && fs::file_time_type::clock::now() - modified > age;
}

// The order must match readFile's column indices 0 to 12.
const char kColumns[] = "id, user_id, original_name, mime, size, sha256, thumbnail, created,"
                        " expires, max_views, views, pass_hash, delete_hash";

} // namespace

// uploadDir_ holds the plain tmp folder until prepare, which in shared mode adds a per-process
// subfolder.
FileStore::FileStore(Database& db, std::string dataDir)
    : db_(db), dataDir_(std::move(dataDir)),
      thumbnails_([this](const std::string& id, bool made) { thumbnailDone(id, made); })
{
    uploadDir_ = dataDir_ + "/tmp";
}

// Called by the thumbnail queue when a job ends. One changed row means the file's row still
// exists; the column then becomes 1 or 2.
void FileStore::thumbnailDone(const std::string& id, bool made)
{
    bool recorded = false;
    {
        auto lock = db_.lock();
        Statement st(db_, "UPDATE files SET thumbnail = ? WHERE id = ?");
        st.bind(1, made ? kThumbnailMade : kThumbnailFailed).bind(2, id);
        recorded = st.run() && db_.changes() == 1;
    }
    // The file was deleted meanwhile, or the row could not be written (the
    // thumbnail is made again later).
    if (made && !recorded) {
        std::error_code ec;
        fs::remove(thumbPath(id), ec);
    }
}

// True when a job is queued or already pending. False when the thumbnail is made or failed, cannot
// be made from this file, or (shared) another server holds the claim.
bool FileStore::ensureThumbnail(const StoredFile& file)
{
    if (file.thumbnail || file.thumbnailFailed)
        return false;
    if (thumbnails_.pending(file.id))
        return true;
    const std::string source = filePath(file.id);
    if (!thumbnail::canMake(source) || (shared_ && !claimThumbnail(file.id)))
        return false;
    return thumbnails_.add(file.id, source, thumbPath(file.id));
}

bool FileStore::waitForThumbnail(const std::string& id, std::chrono::milliseconds timeout)
{
    return thumbnails_.wait(id, timeout);
}

// Takes the job until now + 600 seconds, and only while no thumbnail is recorded and any earlier
// claim has run out. With now = 1000, the claim becomes 1600. Another server trying at 1300
// changes no row; from 1601 on, it can take the job.
bool FileStore::claimThumbnail(const std::string& id)
{
    const int64_t now = text::now();
    auto lock = db_.lock();
    Statement st(db_, "UPDATE files SET thumb_claim = ? WHERE id = ? AND thumbnail = 0"
                      " AND thumb_claim < ?");
    st.bind(1, now + kThumbnailClaimSeconds).bind(2, id).bind(3, now);
    return st.run() && db_.changes() == 1;
}

// Decides whether an entry under files or thumbs is stray. After any ".png" is stripped, it is
// stray when the name is not a valid id or has no row. In shared mode, young entries stay, because
// another server may have moved its bytes in and not yet inserted the row. find is not const,
// hence the cast.
bool FileStore::removeLeftover(const fs::directory_entry& entry) const
{
    if (!entry.is_regular_file())
        return false;
    if (shared_ && !olderThan(entry, kSharedLeftoverAge))
        return false;
    std::string id = entry.path().filename().string();
    if (id.size() > 4 && id.compare(id.size() - 4, 4, ".png") == 0)
        id.resize(id.size() - 4);
    return !validId(id) || !const_cast<FileStore*>(this)->find(id);
}

// filePath and thumbPath take the first two characters as the subfolder, so they expect ids that
// pass this check.
bool FileStore::validId(const std::string& id)
{
    return crypto::isLowerHex(id, 24);
}

// For example, an id beginning "ab" lies at <dataDir>/files/ab/<id>.
std::string FileStore::filePath(const std::string& id) const
{
    return dataDir_ + "/files/" + id.substr(0, 2) + "/" + id;
}

std::string FileStore::thumbPath(const std::string& id) const
{
    return dataDir_ + "/thumbs/" + id.substr(0, 2) + "/" + id + ".png";
}

// Creates the folders, clears leftover uploads, drops bytes with no row, then queues thumbnails
// still owed. False with error set only when a folder cannot be made; errors while deleting are
// ignored.
bool FileStore::prepare(std::string& error)
{
    std::error_code ec;
    for (const char* sub : {"/files", "/thumbs", "/tmp"}) {
        fs::create_directories(dataDir_ + sub, ec);
        if (ec) {
            error = dataDir_ + sub + ": " + ec.message();
            return false;
        }
    }
    // Reset here so the process subfolder is never appended twice.
    uploadDir_ = dataDir_ + "/tmp";
    if (shared_) {
        // Uploads in progress of servers that stopped long ago go.
        for (const auto& entry : fs::recursive_directory_iterator(uploadDir_, ec))
            if (entry.is_regular_file() && olderThan(entry, kSharedUploadAge))
                fs::remove(entry.path(), ec);
        // Uploads of servers long stopped leave their process folders empty after the pass above.
        for (const auto& entry : fs::directory_iterator(uploadDir_, ec))
            if (entry.is_directory() && olderThan(entry, kSharedUploadAge))
                fs::remove(entry.path(), ec); // only when empty
        // From here on, each process writes uploads only into its own folder.
        uploadDir_ += "/" + processName();
        fs::create_directories(uploadDir_, ec);
        if (ec) {
            error = uploadDir_ + ": " + ec.message();
            return false;
        }
    }
    // Unshared, everything in tmp goes. Shared, only files go, so other processes' folders
    // survive.
    for (const auto& entry : fs::directory_iterator(uploadDir_, ec))
        if (!shared_ || entry.is_regular_file())
            fs::remove(entry.path(), ec);
    // Bytes whose row never got committed belong to uploads that were cut off.
    for (const char* sub : {"/files", "/thumbs"}) {
        for (const auto& entry : fs::recursive_directory_iterator(dataDir_ + sub, ec)) {
            if (removeLeftover(entry))
                fs::remove(entry.path(), ec);
        }
    }
    // Thumbnails that were queued when the server stopped, or turned away,
    // are made again (as many as the queue takes; the rest on request).
    std::vector<StoredFile> waiting;
    // Claims up to kMaxQueued rows in one statement, newest first. SKIP LOCKED lets servers
    // starting together pass over rows another one is claiming instead of waiting for them.
    if (shared_) {
        // Servers starting together share the waiting jobs out.
        auto lock = db_.lock();
        Statement st(db_, (std::string("UPDATE files SET thumb_claim = ? WHERE id IN"
                                       " (SELECT id FROM files WHERE thumbnail = 0"
                                       " AND thumb_claim < ? ORDER BY rowid DESC LIMIT ?"
                                       " FOR UPDATE SKIP LOCKED) RETURNING ") +
                           kColumns)
                              .c_str());
        const int64_t now = text::now();
        st.bind(1, now + kThumbnailClaimSeconds)
            .bind(2, now)
            .bind(3, static_cast<int64_t>(ThumbnailQueue::kMaxQueued));
        while (st.step())
            waiting.push_back(readFile(st));
        // Queued directly: ensureThumbnail would try to claim again and fail, since thumb_claim
        // now lies in the future.
        for (const StoredFile& f : waiting)
            thumbnails_.add(f.id, filePath(f.id), thumbPath(f.id));
        // The unshared path below is skipped.
        return true;
    }
    {
        // Rows are read under the lock, then ensureThumbnail runs after it is released.
        auto lock = db_.lock();
        Statement st(db_, (std::string("SELECT ") + kColumns +
                           " FROM files WHERE thumbnail = 0 ORDER BY rowid DESC LIMIT ?")
                              .c_str());
        st.bind(1, static_cast<int64_t>(ThumbnailQueue::kMaxQueued));
        while (st.step())
            waiting.push_back(readFile(st));
    }
    for (const StoredFile& f : waiting)
        ensureThumbnail(f);
    return true;
}

// Null when the upload file cannot be opened.
std::unique_ptr<UploadFile> FileStore::begin()
{
    if (shared_) {
        // Another server starting may have taken this server's folder for
        // one of a server long gone when it stayed empty for a day.
        std::error_code ec;
        fs::create_directories(uploadDir_, ec);
    }
    auto upload = std::make_unique<UploadFile>(uploadDir_);
    if (!upload->open())
        return nullptr;
    return upload;
}

// A failed statvfs or a product that would overflow allows the upload, while a negative size
// refuses it. With 100 MiB available, only sizes under 36 MiB pass.
bool FileStore::hasSpaceFor(int64_t bytes) const
{
    struct statvfs st {};
    if (::statvfs(dataDir_.c_str(), &st) != 0)
        return true;
    // Sizes from outside are checked, never added blindly: keep 64 MiB free.
    constexpr uint64_t kReserve = 64 * 1024 * 1024;
    if (bytes < 0)
        return false;
    const uint64_t blocks = st.f_bavail, blockSize = st.f_frsize;
    if (blockSize != 0 && blocks > UINT64_MAX / blockSize)
        return true;
    const uint64_t available = blocks * blockSize;
    return available > kReserve && available - kReserve > static_cast<uint64_t>(bytes);
}

// Names the bytes, moves them into place, picks a MIME type, then inserts the row inside a
// transaction that also checks the quota. Any failure removes the moved bytes and returns nullopt
// with error set.
std::optional<StoredFile> FileStore::commit(UploadFile& upload, const std::string& name,
                                            const std::string& declaredMime, int64_t userId,
                                            const std::string& uuid, std::string& error,
                                            const ShareRules& rules, QuotaRefusal* quota)
{
    StoredFile f;
    // Random hex, so the new id passes validId.
    f.id = crypto::randomHex(12);
    f.userId = userId;
    f.name = text::sanitizeFilename(name);
    f.size = upload.size();
    f.sha256 = upload.sha256Hex();
    f.created = text::now();
    f.expires = rules.expires;
    f.maxViews = rules.maxViews;
    f.passHash = rules.passHash;
    f.deleteHash = rules.deleteHash;
    // The upload is closed before it is moved.
    if (!upload.close()) {
        error = "The file could not be written.";
        return std::nullopt;
    }
    const std::string target = filePath(f.id);
    std::error_code ec;
    // A new folder's own entry is flushed too.
    if (fs::create_directories(fs::path(target).parent_path(), ec))
        UploadFile::syncDirectory(dataDir_ + "/files");
    fs::create_directories(fs::path(thumbPath(f.id)).parent_path(), ec);
    // Anything already at the target or thumbnail path is cleared.
    if (!upload.moveTo(target)) {
        removeFromDisk(f.id);
        error = "The file could not be stored.";
        return std::nullopt;
    }
    // A detected image type wins over the declared type, and a declared type wins unless it is
    // empty or application/octet-stream. Otherwise the type follows the file name.
    const std::string picture = thumbnail::detectImage(target);
    const std::string declared = text::normalizeMime(declaredMime);
    if (!picture.empty())
        f.mime = picture;
    else if (!declared.empty() && declared != "application/octet-stream")
        f.mime = declared;
    else
        f.mime = text::mimeForName(f.name);
    f.thumbnail = false; // made after the row is in, see below

    bool inserted = false;
    QuotaRefusal full;
    {
        Transaction tx(db_);
        // Uploads with no user skip the quota check.
        if (tx.begun() && userId > 0)
            full = quotaRefusal(userId, f.size);
        Statement st(db_, "INSERT INTO files(id, user_id, original_name, mime, size, sha256,"
                          " thumbnail, created, uuid, expires, max_views, pass_hash, delete_hash)"
                          " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        st.bind(1, f.id);
        if (userId > 0)
            st.bind(2, userId);
        else
            st.bindNull(2);
        st.bind(3, f.name)
            .bind(4, f.mime)
            .bind(5, f.size)
            .bind(6, f.sha256)
            .bind(7, f.thumbnail ? 1 : 0)
            .bind(8, f.created)
            .bind(9, text::truncateUtf8(uuid, 100))
            .bind(10, f.expires)
            .bind(11, f.maxViews)
            .bind(12, f.passHash)
            .bind(13, f.deleteHash);
        // The row counts as stored only when the transaction began, the quota allowed it, the
        // insert ran and the commit succeeded.
        inserted = tx.begun() && !full.refused && st.run() && tx.commit();
    }
    if (!inserted) {
        removeFromDisk(f.id);
        error = full.refused ? "Your storage is full." : "The file could not be recorded.";
        // Filled even when the quota did not refuse, such as after a failed commit.
        if (quota)
            *quota = full;
        return std::nullopt;
    }
    // Queued only after the row is committed, so thumbnailDone finds the row to update.
    if (thumbnail::canMake(target) && (!shared_ || claimThumbnail(f.id)))
        thumbnails_.add(f.id, target, thumbPath(f.id));
    return f;
}

// Invalid ids never reach the database.
std::optional<StoredFile> FileStore::find(const std::string& id)
{
    if (!validId(id))
        return std::nullopt;
    auto lock = db_.lock();
    Statement st(db_, (std::string("SELECT ") + kColumns + " FROM files WHERE id = ?").c_str());
    st.bind(1, id);
    if (st.step())
        return readFile(st);
    return std::nullopt;
}

// Newest first, by rowid.
std::vector<StoredFile> FileStore::listForUser(int64_t userId, int limit)
{
    auto lock = db_.lock();
    Statement st(db_, (std::string("SELECT ") + kColumns +
                       " FROM files WHERE user_id = ? ORDER BY rowid DESC LIMIT ?")
                          .c_str());
    st.bind(1, userId).bind(2, limit);
    std::vector<StoredFile> out;
    while (st.step())
        out.push_back(readFile(st));
    return out;
}

// The search matches anywhere in the name, ignoring the case of A to Z only. For example, "50%_A"
// becomes the pattern "%50\%\_a%".
std::vector<StoredFile> FileStore::pageForUser(int64_t userId, const std::string& search, Kind kind,
                                               int64_t offset, int limit, int64_t& total)
{
    // LIKE's own characters in the search are matched as themselves.
    std::string pattern = "%";
    for (const char c : search) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    pattern += '%';
    std::string where = " FROM files WHERE user_id = ?";
    if (!search.empty())
        where += " AND lower(original_name) LIKE ? ESCAPE '\\'";
    if (kind == Kind::Pictures)
        where += " AND mime LIKE 'image/%'";
    else if (kind == Kind::Videos)
        where += " AND mime LIKE 'video/%'";
    else if (kind == Kind::Other)
        where += " AND mime NOT LIKE 'image/%' AND mime NOT LIKE 'video/%'";
    // Binds the user and any pattern, then returns the next free parameter index: 2 without a
    // search, 3 with one.
    auto bindFilter = [&](Statement& st) {
        st.bind(1, userId);
        if (!search.empty())
            st.bind(2, pattern);
        return search.empty() ? 2 : 3;
    };
    auto lock = db_.lock();
    // Stays 0 when the count cannot be read.
    total = 0;
    {
        Statement count(db_, ("SELECT count(*)" + where).c_str());
        bindFilter(count);
        if (count.step())
            total = count.integer(0);
    }
    Statement st(
        db_, (std::string("SELECT ") + kColumns + where + " ORDER BY rowid DESC LIMIT ? OFFSET ?")
                 .c_str());
    const int next = bindFilter(st);
    st.bind(next, limit).bind(next + 1, offset);
    std::vector<StoredFile> out;
    while (st.step())
        out.push_back(readFile(st));
    return out;
}

// False unless exactly one row of this user was deleted; only then are the bytes removed.
bool FileStore::removeForUser(const std::string& id, int64_t userId)
{
    if (!validId(id))
        return false;
    {
        auto lock = db_.lock();
        Statement st(db_, "DELETE FROM files WHERE id = ? AND user_id = ?");
        st.bind(1, id).bind(2, userId);
        if (!st.run() || db_.changes() != 1)
            return false;
    }
    removeFromDisk(id);
    return true;
}

// Both statements run under one hold. The count returned is the ids read, and the bytes of each
// are removed even if the DELETE failed.
int FileStore::removeAllForUser(int64_t userId)
{
    std::vector<std::string> ids;
    {
        auto lock = db_.lock();
        Statement st(db_, "SELECT id FROM files WHERE user_id = ?");
        st.bind(1, userId);
        while (st.step())
            ids.push_back(st.text(0));
        Statement del(db_, "DELETE FROM files WHERE user_id = ?");
        del.bind(1, userId).run();
    }
    for (const auto& id : ids)
        removeFromDisk(id);
    return static_cast<int>(ids.size());
}

// Must run inside commit's transaction. With no user row or a quota of 0 or less, the result is
// not refused and keeps its default fields. With a quota of 100, 80 used and a size of 30, 110
// exceeds 100, so the upload is refused.
QuotaRefusal FileStore::quotaRefusal(int64_t userId, int64_t size)
{
    // In the committing transaction. On PostgreSQL the user's row stays
    // locked until the commit: the next upload of that user reads the sum
    // with this file in it. SQLite's write transaction holds the database.
    QuotaRefusal out;
    Statement limit(db_, db_.isPostgres() ? "SELECT quota FROM users WHERE id = ? FOR UPDATE"
                                          : "SELECT quota FROM users WHERE id = ?");
    limit.bind(1, userId);
    if (!limit.step() || limit.integer(0) <= 0)
        return out;
    out.quota = limit.integer(0);
    Statement used(db_, "SELECT COALESCE(SUM(size), 0) FROM files WHERE user_id = ?");
    used.bind(1, userId);
    out.used = used.step() ? used.integer(0) : 0;
    out.refused = out.used + size > out.quota;
    return out;
}

// Both outputs stay 0 when the statement yields no row.
void FileStore::usage(int64_t userId, int64_t& files, int64_t& bytes)
{
    auto lock = db_.lock();
    Statement st(db_, "SELECT COUNT(*), COALESCE(SUM(size), 0) FROM files WHERE user_id = ?");
    st.bind(1, userId);
    files = bytes = 0;
    if (st.step()) {
        files = st.integer(0);
        bytes = st.integer(1);
    }
}

// Errors are ignored: a missing file or thumbnail is not a failure.
void FileStore::removeFromDisk(const std::string& id)
{
    std::error_code ec;
    fs::remove(filePath(id), ec);
    fs::remove(thumbPath(id), ec);
}
