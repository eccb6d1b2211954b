// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

struct sqlite3;

// One SQLite connection shared by the server's threads. Callers hold lock()
// for every statement sequence that must not interleave with another thread.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open(const std::string& path, std::string& error);
    sqlite3* handle() const { return db_; }
    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(mutex_); }

    // For statements without parameters only (schema, transactions).
    bool exec(const char* sql);
    int64_t lastInsertId() const;
    int changes() const;
    // Changes whenever another connection (another process) committed.
    int64_t dataVersion();

private:
    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
};
