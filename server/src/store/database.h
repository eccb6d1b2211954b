// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;
struct pg_conn;

// The database, shared by the server's threads: an SQLite file (the
// default, one connection) or a PostgreSQL server (a small pool of
// connections, one per thread at a time). Callers hold lock() for every
// statement sequence that must not interleave with another thread's;
// statements are written once with "?" parameters and run on either backend.
class Database {
public:
    enum class Backend { SQLite, PostgreSQL };

    // A thread's hold on the database: on SQLite its one connection's lock,
    // on PostgreSQL one connection of the pool, the same one for every hold
    // the thread nests inside.
    class Hold {
    public:
        Hold() = default;
        explicit Hold(Database& db);
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        ~Hold();

    private:
        void release();
        Database* db_ = nullptr;
        std::unique_lock<std::recursive_mutex> sqlite_;
    };

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // An SQLite file, made when missing.
    bool open(const std::string& path, std::string& error);
    // A PostgreSQL database named by a libpq URI (postgresql://...), with up
    // to `connections` connections (opened as threads need them).
    bool openPostgres(const std::string& url, std::string& error, int connections = 1);
    static bool isPostgresUrl(const std::string& location);
    // The location with any password replaced, for messages and logs.
    static std::string maskPassword(const std::string& location);

    Backend backend() const { return backend_; }
    bool isPostgres() const { return backend_ == Backend::PostgreSQL; }
    sqlite3* handle() const { return db_; }
    // The connection this thread holds (PostgreSQL); null without a hold.
    pg_conn* pg() const;
    Hold lock() { return Hold(*this); }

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
    // their keys go to keys, except those sent by a connection of `own`
    // (this server's, which woke its polls already). The number heard (0:
    // none), or -1 when the connection is lost.
    int waitForAnnouncements(int timeoutMs, std::vector<std::string>& keys,
                             const Database* own = nullptr);
    // Whether a PostgreSQL server process serves one of these connections.
    bool ownsBackend(int pid) const;

private:
    friend class Statement;
    // A lost PostgreSQL connection is opened again between transactions.
    bool ensureConnected();
    pg_conn* connect(std::string& error);
    pg_conn* acquire();
    void releaseHold();
    static void noteChanges(int changes);

    Backend backend_ = Backend::SQLite;
    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;

    std::string url_;
    size_t poolSize_ = 1;
    mutable std::mutex poolMutex_;
    std::condition_variable poolFree_;
    std::vector<pg_conn*> all_, idle_;
    std::set<int> backendPids_;
    // The connection each thread holds, and how deeply.
    std::map<std::thread::id, std::pair<pg_conn*, int>> holds_;
};
