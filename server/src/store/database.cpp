// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/database.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Database::~Database()
{
    if (db_)
        sqlite3_close_v2(db_);
    if (pg_)
        PQfinish(pg_);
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

bool Database::openPostgres(const std::string& url, std::string& error)
{
    backend_ = Backend::PostgreSQL;
    pg_ = PQconnectdb(url.c_str());
    if (!pg_ || PQstatus(pg_) != CONNECTION_OK) {
        error = pg_ ? PQerrorMessage(pg_) : "out of memory";
        while (!error.empty() && error.back() == '\n')
            error.pop_back();
        return false;
    }
    // Every value travels as a parameter; these only fix the session.
    if (!exec("SET client_encoding = 'UTF8'") || !exec("SET TIME ZONE 'UTC'") ||
        !exec("SET client_min_messages = warning")) {
        error = PQerrorMessage(pg_);
        return false;
    }
    return true;
}

bool Database::ensureConnected()
{
    if (!pg_ || PQstatus(pg_) == CONNECTION_OK)
        return true;
    PQreset(pg_);
    if (PQstatus(pg_) != CONNECTION_OK)
        return false;
    PQclear(PQexec(pg_, "SET client_encoding = 'UTF8'"));
    PQclear(PQexec(pg_, "SET client_min_messages = warning"));
    return true;
}

bool Database::exec(const char* sql)
{
    if (isPostgres()) {
        auto guard = lock();
        if (!inTransaction() && !ensureConnected()) {
            std::fprintf(stderr, "zorvane-cloud: postgresql: %s", PQerrorMessage(pg_));
            return false;
        }
        PGresult* result = PQexec(pg_, sql);
        const ExecStatusType status = PQresultStatus(result);
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!ok)
            std::fprintf(stderr, "zorvane-cloud: postgresql: %s", PQresultErrorMessage(result));
        else
            pgChanges_ = std::atoi(PQcmdTuples(result));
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
    return exec(isPostgres() ? "BEGIN" : "BEGIN IMMEDIATE");
}

bool Database::commit()
{
    if (!isPostgres())
        return exec("COMMIT");
    auto guard = lock();
    // COMMIT of a transaction that failed on the way answers "ROLLBACK".
    PGresult* result = PQexec(pg_, "COMMIT");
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
    if (isPostgres())
        return PQtransactionStatus(pg_) != PQTRANS_IDLE &&
               PQtransactionStatus(pg_) != PQTRANS_UNKNOWN;
    return !sqlite3_get_autocommit(db_);
}

int64_t Database::lastInsertId()
{
    if (!isPostgres())
        return sqlite3_last_insert_rowid(db_);
    auto guard = lock();
    PGresult* result = PQexec(pg_, "SELECT lastval()");
    int64_t id = 0;
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1)
        id = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
    PQclear(result);
    return id;
}

int Database::changes() const
{
    return isPostgres() ? pgChanges_ : sqlite3_changes(db_);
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
            PQexec(pg_, "SELECT last_value * 2 + is_called::int FROM push_queue_id_seq");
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
    const int changes = pgChanges_;
    const char* values[] = {key.c_str()};
    PGresult* result = PQexecParams(pg_, "SELECT pg_notify('zorvane_push', $1)", 1, nullptr,
                                    values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "zorvane-cloud: postgresql: %s", PQresultErrorMessage(result));
    PQclear(result);
    pgChanges_ = changes;
    return ok;
}

int Database::backendPid() const
{
    return pg_ ? PQbackendPID(pg_) : 0;
}

bool Database::listenForPushes()
{
    return isPostgres() && exec("LISTEN zorvane_push");
}

int Database::waitForAnnouncements(int timeoutMs, std::vector<std::string>& keys, int ignorePid)
{
    auto guard = lock();
    if (!pg_ || PQstatus(pg_) != CONNECTION_OK)
        return -1;
    auto drain = [this, &keys, ignorePid] {
        int count = 0;
        while (PGnotify* n = PQnotifies(pg_)) {
            if (n->be_pid != ignorePid && n->extra)
                keys.emplace_back(n->extra);
            PQfreemem(n);
            ++count;
        }
        return count;
    };
    if (!PQconsumeInput(pg_))
        return -1;
    if (const int heard = drain())
        return heard;
    pollfd fd{PQsocket(pg_), POLLIN, 0};
    const int ready = ::poll(&fd, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    if (ready == 0)
        return 0;
    if (!PQconsumeInput(pg_))
        return -1;
    return drain();
}
