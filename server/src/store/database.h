// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct pg_conn;

// One connection shared by the server's threads: an SQLite file (the
// default) or a PostgreSQL server. Callers hold lock() for every statement
// sequence that must not interleave with another thread; statements are
// written once with "?" parameters and run on either backend.
class Database {
public:
    enum class Backend { SQLite, PostgreSQL };

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // An SQLite file, made when missing.
    bool open(const std::string& path, std::string& error);
    // A PostgreSQL database named by a libpq URI (postgresql://...).
    bool openPostgres(const std::string& url, std::string& error);
    static bool isPostgresUrl(const std::string& location);
    // The location with any password replaced, for messages and logs.
    static std::string maskPassword(const std::string& location);

    Backend backend() const { return backend_; }
    bool isPostgres() const { return backend_ == Backend::PostgreSQL; }
    sqlite3* handle() const { return db_; }
    pg_conn* pg() const { return pg_; }
    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(mutex_); }

    // For statements without parameters only (schema, transactions).
    bool exec(const char* sql);
    // A write transaction; commit() is true only when it was stored.
    bool begin();
    bool commit();
    bool inTransaction() const;
    int64_t lastInsertId();
    int changes() const;
    // Changes whenever another connection (another process) queued a push
    // command or, on SQLite, committed anything.
    int64_t dataVersion();

    // PostgreSQL: every connection listening hears of a push command queued
    // by any server once the command is committed. A no-op on SQLite.
    // The announcement names the push channel's key.
    bool announcePush(const std::string& key);
    bool listenForPushes();
    // Waits up to timeoutMs on a listening connection for announcements;
    // their keys go to keys, except those sent by the connection with the
    // server process id ignorePid (this server's own, woken already). The
    // number heard (0: none), or -1 when the connection is lost.
    int waitForAnnouncements(int timeoutMs, std::vector<std::string>& keys, int ignorePid);
    // The server process of a PostgreSQL connection; 0 for SQLite.
    int backendPid() const;

private:
    friend class Statement;
    // A lost PostgreSQL connection is opened again between transactions.
    bool ensureConnected();

    Backend backend_ = Backend::SQLite;
    sqlite3* db_ = nullptr;
    pg_conn* pg_ = nullptr;
    int pgChanges_ = 0;
    std::recursive_mutex mutex_;
};
