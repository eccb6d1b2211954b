// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

class Database;
struct sqlite3_stmt;

// A prepared statement with bound parameters; values never enter SQL text.
class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& value);
    Statement& bind(int index, const char* value);
    Statement& bind(int index, int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Statement& bindBlob(int index, const std::string& value);
    Statement& bindNull(int index);

    // Advances to the next row; false when done or on error (see ok()).
    bool step();
    // Runs to completion; true on success.
    bool run();
    bool ok() const { return ok_; }
    // The result code of the failure (SQLITE_CONSTRAINT, SQLITE_FULL, ...).
    int errorCode() const { return error_; }
    // A UNIQUE or other constraint refused the row.
    bool constraintFailed() const;

    std::string text(int column) const;
    int64_t integer(int column) const;
    bool isNull(int column) const;

private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = true;
    int error_ = 0;
};
