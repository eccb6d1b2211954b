// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/database.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The rows the thread's last PostgreSQL statement changed.
thread_local int pgChanges = 0;

} // namespace

Database::Hold::Hold(Database& db) : db_(&db)
{
    // On PostgreSQL a hold is this thread's pooled connection; on SQLite it is mutex_. The same
    // object type covers both.
    if (db.isPostgres())
        db.acquire();
    else
        sqlite_ = std::unique_lock(db.mutex_);
}

Database::Hold::Hold(Hold&& other) noexcept : db_(other.db_), sqlite_(std::move(other.sqlite_))
{
    // The source forgets its database, so its destructor releases nothing.
    other.db_ = nullptr;
}

Database::Hold& Database::Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        // Releases what this hold had before taking over the other's.
        release();
        db_ = other.db_;
        sqlite_ = std::move(other.sqlite_);
        other.db_ = nullptr;
    }
    return *this;
}

Database::Hold::~Hold()
{
    release();
}

void Database::Hold::release()
{
    // On PostgreSQL this only lowers the thread's count. The connection goes back to the pool when
    // the count reaches zero.
    if (db_ && db_->isPostgres())
        db_->releaseHold();
    if (sqlite_.owns_lock())
        sqlite_.unlock();
    db_ = nullptr;
}

Database::~Database()
{
    if (db_)
        sqlite3_close_v2(db_);
    // Closes every pooled connection, idle or held.
    for (pg_conn* conn : all_)
        PQfinish(conn);
}

void Database::noteChanges(int changes)
{
    // thread_local, so changes() on PostgreSQL reports what this thread's own last statement
    // changed, even though the pool is shared.
    pgChanges = changes;
}

pg_conn* Database::connect(std::string& error)
{
    pg_conn* conn = PQconnectdb(url_.c_str());
    // PQconnectdb can return null when memory runs out.
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        error = conn ? PQerrorMessage(conn) : "out of memory";
        // Trailing newlines are stripped so the message prints on one line.
        while (!error.empty() && error.back() == '\n')
            error.pop_back();
        PQfinish(conn);
        return nullptr;
    }
    // Every value travels as a parameter; these only fix the session.
    for (const char* sql : {"SET client_encoding = 'UTF8'", "SET TIME ZONE 'UTC'",
                            "SET client_min_messages = warning"}) {
        PGresult* result = PQexec(conn, sql);
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        // A failure in any of the three settings discards the connection.
        if (!ok) {
            error = PQerrorMessage(conn);
            PQfinish(conn);
            return nullptr;
        }
    }
    return conn;
}

pg_conn* Database::acquire()
{
    const auto self = std::this_thread::get_id();
    std::unique_lock guard(poolMutex_);
    auto held = holds_.find(self);
    // A thread that already holds a connection gets the same one with its count raised, so nested
    // holds never wait on the pool they already draw from.
    if (held != holds_.end()) {
        ++held->second.second;
        return held->second.first;
    }
    // Waits only when nothing is idle and the pool is full. With a pool of 4, all open and none
    // idle, a fifth thread waits for releaseHold. Below the size, a new connection is opened
    // instead.
    while (idle_.empty() && all_.size() >= poolSize_)
        poolFree_.wait(guard);
    pg_conn* conn = nullptr;
    if (!idle_.empty()) {
        conn = idle_.back();
        idle_.pop_back();
    } else {
        std::string error;
        // The connect runs with poolMutex_ held, so other threads wait on the pool meanwhile.
        conn = connect(error);
        if (conn) {
            // Only successful connections enter all_, so a failed connect does not use up a slot.
            all_.push_back(conn);
            backendPids_.insert(PQbackendPID(conn));
        } else {
            std::fprintf(stderr, "zorvane-cloud: postgresql: %s\n", error.c_str());
        }
    }
    // Without a connection the thread still holds its place: its
    // statements fail and say why.
    holds_[self] = {conn, 1};
    return conn;
}

void Database::releaseHold()
{
    const auto self = std::this_thread::get_id();
    pg_conn* conn = nullptr;
    {
        std::lock_guard guard(poolMutex_);
        auto held = holds_.find(self);
        // Inner releases only decrement; the outermost one returns the connection.
        if (held == holds_.end() || --held->second.second > 0)
            return;
        conn = held->second.first;
        holds_.erase(held);
    }
    // A thread whose connect failed has nothing to return.
    if (!conn)
        return;
    // A transaction left open goes back as nothing.
    if (PQtransactionStatus(conn) != PQTRANS_IDLE && PQstatus(conn) == CONNECTION_OK)
        PQclear(PQexec(conn, "ROLLBACK"));
    {
        std::lock_guard guard(poolMutex_);
        // The rollback ran outside poolMutex_, so its round trip did not block the pool.
        idle_.push_back(conn);
    }
    poolFree_.notify_one();
}

pg_conn* Database::pg() const
{
    std::lock_guard guard(poolMutex_);
    auto held = holds_.find(std::this_thread::get_id());
    // Null when the calling thread holds no connection.
    return held == holds_.end() ? nullptr : held->second.first;
}

bool Database::ownsBackend(int pid) const
{
    std::lock_guard guard(poolMutex_);
    // PIDs of this pool's server processes; waitForAnnouncements uses them to drop notifications
    // this process sent itself.
    return backendPids_.count(pid) > 0;
}

bool Database::open(const std::string& path, std::string& error)
{
    backend_ = Backend::SQLite;
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return false;
    }
    // Waits up to 10 seconds for another writer's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 10000);
    // WAL keeps every committed transaction across a crash of the process;
    // NORMAL syncs at checkpoints only, which a power loss may cut short.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") ||
        !exec("PRAGMA foreign_keys=ON")) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool Database::isPostgresUrl(const std::string& location)
{
    // rfind with position 0 tests the prefix only.
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string Database::maskPassword(const std::string& location)
{
    std::string out = location;
    const size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        // user:password@host — the host never holds an "@", the password may.
        const size_t start = scheme + 3;
        const size_t query = out.find('?', start);
        const size_t at = out.rfind('@', query == std::string::npos ? std::string::npos : query);
        if (at != std::string::npos && at > start) {
            const size_t colon = out.find(':', start);
            if (colon != std::string::npos && colon < at)
                out.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // password=... as a URI parameter or in the keyword=value form.
    for (size_t pos = 0; (pos = out.find("password=", pos)) != std::string::npos;) {
        pos += 9;
        size_t end = pos;
        // Quoted values run to the closing quote and skip backslash-escaped characters; others run
        // to '&' or a space. "host=h password='a b' user=x" becomes "host=h password=*** user=x".
        if (end < out.size() && out[end] == '\'') {
            ++end;
            while (end < out.size() && out[end] != '\'')
                end += out[end] == '\\' ? 2 : 1;
            end = std::min(out.size(), end + 1);
        } else {
            while (end < out.size() && out[end] != '&' && out[end] != ' ')
                ++end;
        }
        out.replace(pos, end - pos, "***");
    }
    return out;
}

bool Database::openPostgres(const std::string& url, std::string& error, int connections)
{
    backend_ = Backend::PostgreSQL;
    url_ = url;
    // Zero or negative counts still give a pool of one.
    poolSize_ = static_cast<size_t>(std::max(1, connections));
    // One connection now, to report a wrong address at once.
    pg_conn* conn = connect(error);
    if (!conn)
        return false;
    std::lock_guard guard(poolMutex_);
    all_.push_back(conn);
    // The first connection starts idle and counts toward poolSize_.
    idle_.push_back(conn);
    backendPids_.insert(PQbackendPID(conn));
    return true;
}

bool Database::ensureConnected()
{
    pg_conn* conn = pg();
    if (!conn)
        return false;
    if (PQstatus(conn) == CONNECTION_OK)
        return true;
    const int before = PQbackendPID(conn);
    // A broken connection is reset once. The session settings are sent again and the PID set
    // updated, so ownsBackend still recognises this process's own notifications.
    PQreset(conn);
    if (PQstatus(conn) != CONNECTION_OK)
        return false;
    PQclear(PQexec(conn, "SET client_encoding = 'UTF8'"));
    PQclear(PQexec(conn, "SET TIME ZONE 'UTC'"));
    PQclear(PQexec(conn, "SET client_min_messages = warning"));
    std::lock_guard guard(poolMutex_);
    backendPids_.erase(before);
    backendPids_.insert(PQbackendPID(conn));
    return true;
}

bool Database::exec(const char* sql)
{
    if (isPostgres()) {
        auto guard = lock();
        pg_conn* conn = pg();
        // No reconnect is attempted inside a transaction, because a reset connection would no
        // longer have that transaction's work.
        if (!conn || (!inTransaction() && !ensureConnected())) {
            std::fprintf(stderr, "zorvane-cloud: postgresql: %s",
                         conn ? PQerrorMessage(conn) : "no connection\n");
            return false;
        }
        PGresult* result = PQexec(conn, sql);
        const ExecStatusType status = PQresultStatus(result);
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!ok)
            std::fprintf(stderr, "zorvane-cloud: postgresql: %s", PQresultErrorMessage(result));
        else
            noteChanges(std::atoi(PQcmdTuples(result)));
        PQclear(result);
        return ok;
    }
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "zorvane-cloud: sqlite: %s\n", message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool Database::begin()
{
    // BEGIN IMMEDIATE takes SQLite's write lock at the start instead of at the transaction's first
    // write.
    return exec(isPostgres() ? "BEGIN" : "BEGIN IMMEDIATE");
}

bool Database::commit()
{
    if (!isPostgres())
        return exec("COMMIT");
    auto guard = lock();
    pg_conn* conn = pg();
    if (!conn)
        return false;
    // COMMIT of a transaction that failed on the way answers "ROLLBACK".
    PGresult* result = PQexec(conn, "COMMIT");
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK &&
                    std::strcmp(PQcmdStatus(result), "COMMIT") == 0;
    if (!ok)
        std::fprintf(stderr, "zorvane-cloud: postgresql: commit failed %s",
                     PQresultErrorMessage(result));
    PQclear(result);
    return ok;
}

bool Database::inTransaction() const
{
    if (isPostgres()) {
        pg_conn* conn = pg();
        // PQTRANS_UNKNOWN, a broken connection, counts as not in a transaction.
        return conn && PQtransactionStatus(conn) != PQTRANS_IDLE &&
               PQtransactionStatus(conn) != PQTRANS_UNKNOWN;
    }
    return !sqlite3_get_autocommit(db_);
}

int64_t Database::lastInsertId()
{
    if (!isPostgres())
        return sqlite3_last_insert_rowid(db_);
    auto guard = lock();
    if (!pg())
        return 0;
    // lastval() belongs to the session, so the id comes from this thread's own connection and its
    // own last insert.
    PGresult* result = PQexec(pg(), "SELECT lastval()");
    int64_t id = 0;
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1)
        id = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
    PQclear(result);
    return id;
}

int Database::changes() const
{
    return isPostgres() ? pgChanges : sqlite3_changes(db_);
}

int64_t Database::dataVersion()
{
    auto guard = lock();
    int64_t version = -1;
    if (isPostgres()) {
        if (!ensureConnected())
            return version;
        // Every queued command takes the next number of the queue's sequence.
        PGresult* result =
            PQexec(pg(), "SELECT last_value * 2 + is_called::int FROM push_queue_id_seq");
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1)
            version = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
        PQclear(result);
        return version;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}

bool Database::announcePush(const std::string& key)
{
    if (!isPostgres())
        return true;
    // Heard when the transaction it is part of commits, or at once.
    auto guard = lock();
    if (!pg())
        return false;
    // pgChanges is saved and put back, so changes() after this call still describes the caller's
    // previous statement.
    const int changes = pgChanges;
    const char* values[] = {key.c_str()};
    PGresult* result = PQexecParams(pg(), "SELECT pg_notify('zorvane_push', $1)", 1, nullptr,
                                    values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "zorvane-cloud: postgresql: %s", PQresultErrorMessage(result));
    PQclear(result);
    pgChanges = changes;
    return ok;
}

bool Database::listenForPushes()
{
    return isPostgres() && exec("LISTEN zorvane_push");
}

int Database::waitForAnnouncements(int timeoutMs, std::vector<std::string>& keys,
                                   const Database* own)
{
    auto guard = lock();
    pg_conn* conn = pg();
    if (!conn || PQstatus(conn) != CONNECTION_OK)
        return -1;
    auto drain = [conn, &keys, own] {
        int count = 0;
        // Every notification counts, including the ones skipped as this process's own, so a
        // non-zero return may add no keys.
        while (PGnotify* n = PQnotifies(conn)) {
            if (n->extra && !(own && own->ownsBackend(n->be_pid)))
                keys.emplace_back(n->extra);
            PQfreemem(n);
            ++count;
        }
        return count;
    };
    // Notifications already received are taken first, so none sits in the buffer while poll waits
    // on the socket.
    if (!PQconsumeInput(conn))
        return -1;
    if (const int heard = drain())
        return heard;
    pollfd fd{PQsocket(conn), POLLIN, 0};
    const int ready = ::poll(&fd, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    if (ready == 0)
        return 0;
    if (!PQconsumeInput(conn))
        return -1;
    return drain();
}
