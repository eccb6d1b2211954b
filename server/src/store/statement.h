// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Database;
struct sqlite3_stmt;
struct pg_result;

// A prepared statement with bound parameters; values never enter SQL text.
// Parameters are written "?" and numbered from 1 on both backends.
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
    // The result code of the failure, in SQLite's numbering on both
    // backends (kConstraint, kFull, ...).
    int errorCode() const { return error_; }
    // A UNIQUE or other constraint refused the row.
    bool constraintFailed() const;

    std::string text(int column) const;
    int64_t integer(int column) const;
    bool isNull(int column) const;

    static constexpr int kError = 1;
    static constexpr int kFull = 13;
    static constexpr int kConstraint = 19;

    // "?" placeholders turned into PostgreSQL's "$1", "$2", ... (outside
    // quoted text).
    static std::string numberedParameters(const char* sql);

private:
    struct Parameter {
        std::string value;
        bool null = true;
        bool binary = false;
    };
    Statement& setParameter(int index, std::string value, bool null, bool binary);
    bool execute();

    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
    // PostgreSQL: the statement runs at the first step and its rows are read
    // from the result.
    std::string sql_;
    std::vector<Parameter> parameters_;
    pg_result* result_ = nullptr;
    int row_ = -1;
    bool ok_ = true;
    int error_ = 0;
};
