// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/statement.h"

#include "store/database.h"

#include <sqlite3.h>

#include <cstdio>

Statement::Statement(Database& db, const char* sql) : db_(db)
{
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "zorvane-cloud: sqlite prepare: %s\n", sqlite3_errmsg(db.handle()));
        error_ = sqlite3_errcode(db.handle());
        ok_ = false;
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, const std::string& value)
{
    if (ok_ && sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                                 SQLITE_TRANSIENT) != SQLITE_OK)
        ok_ = false;
    return *this;
}

Statement& Statement::bind(int index, const char* value)
{
    return bind(index, std::string(value));
}

Statement& Statement::bind(int index, int64_t value)
{
    if (ok_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        ok_ = false;
    return *this;
}

Statement& Statement::bindBlob(int index, const std::string& value)
{
    if (ok_ && sqlite3_bind_blob(stmt_, index, value.data(), static_cast<int>(value.size()),
                                 SQLITE_TRANSIENT) != SQLITE_OK)
        ok_ = false;
    return *this;
}

Statement& Statement::bindNull(int index)
{
    if (ok_ && sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        ok_ = false;
    return *this;
}

bool Statement::step()
{
    if (!ok_)
        return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "zorvane-cloud: sqlite step: %s\n", sqlite3_errmsg(db_.handle()));
        error_ = rc & 0xff;
        ok_ = false;
    }
    return false;
}

bool Statement::constraintFailed() const
{
    return error_ == SQLITE_CONSTRAINT;
}

bool Statement::run()
{
    while (step()) {
    }
    return ok_;
}

std::string Statement::text(int column) const
{
    const void* data = sqlite3_column_blob(stmt_, column);
    int length = sqlite3_column_bytes(stmt_, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(length))
                : std::string();
}

int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}
