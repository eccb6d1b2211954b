// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/statement.h"

#include "store/database.h"
#include "util/text.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// PostgreSQL's type OIDs of bytea and boolean, compared with PQftype() of a result column.
constexpr Oid kByteaOid = 17;
constexpr Oid kBoolOid = 16;

} // namespace

std::string Statement::numberedParameters(const char* sql)
{
    std::string out;
    int number = 0;
    char quote = 0;
    for (const char* p = sql; *p; ++p) {
        if (quote) {
            if (*p == quote)
                quote = 0;
            out += *p;
        } else if (*p == '\'' || *p == '"') {
            quote = *p;
            out += *p;
        } else if (*p == '?') {
            // Parameters are numbered left to right: "a=? AND b='?' AND c=?" becomes "a=$1 AND
            // b='?' AND c=$2".
            out += '$' + std::to_string(++number);
        } else {
            out += *p;
        }
    }
    return out;
}

Statement::Statement(Database& db, const char* sql) : db_(db)
{
    // PostgreSQL statements are not prepared here: the renumbered SQL is kept and sent with its
    // parameters on the first step().
    if (db.isPostgres()) {
        sql_ = numberedParameters(sql);
        return;
    }
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "zorvane-cloud: sqlite prepare: %s\n", sqlite3_errmsg(db.handle()));
        error_ = sqlite3_errcode(db.handle());
        // A failed prepare makes every later bind and step a no-op that reports failure.
        ok_ = false;
    }
}

Statement::~Statement()
{
    // PQclear frees a PostgreSQL result; sqlite3_finalize accepts the null stmt_ of a PostgreSQL
    // statement as a no-op.
    if (result_)
        PQclear(result_);
    sqlite3_finalize(stmt_);
}

Statement& Statement::setParameter(int index, std::string value, bool null, bool binary)
{
    // Indexes are 1-based, as in SQLite; one out of range marks the statement failed, so its
    // step() returns false.
    if (index < 1 || index > 1000) {
        ok_ = false;
        return *this;
    }
    // Grows the list to the highest index bound so far; an index skipped over keeps a default
    // Parameter.
    if (parameters_.size() < static_cast<size_t>(index))
        parameters_.resize(static_cast<size_t>(index));
    parameters_[static_cast<size_t>(index - 1)] = Parameter{std::move(value), null, binary};
    return *this;
}

Statement& Statement::bind(int index, const std::string& value)
{
    if (db_.isPostgres())
        return setParameter(index, value, false, false);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so value may be gone before step().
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
    if (db_.isPostgres())
        return setParameter(index, std::to_string(value), false, false);
    if (ok_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        ok_ = false;
    return *this;
}

Statement& Statement::bindBlob(int index, const std::string& value)
{
    if (db_.isPostgres())
        return setParameter(index, value, false, true);
    if (ok_ && sqlite3_bind_blob(stmt_, index, value.data(), static_cast<int>(value.size()),
                                 SQLITE_TRANSIENT) != SQLITE_OK)
        ok_ = false;
    return *this;
}

Statement& Statement::bindNull(int index)
{
    if (db_.isPostgres())
        return setParameter(index, std::string(), true, false);
    if (ok_ && sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        ok_ = false;
    return *this;
}

bool Statement::execute()
{
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const Parameter& p : parameters_) {
        // libpq takes parallel arrays: a null pointer marks a NULL parameter, and lengths are read
        // only for binary-format parameters.
        values.push_back(p.null ? nullptr : p.value.c_str());
        lengths.push_back(static_cast<int>(p.value.size()));
        formats.push_back(p.binary ? 1 : 0);
    }
    auto guard = db_.lock();
    pg_conn* conn = db_.pg();
    // Outside a transaction a lost connection may be reopened; inside one no reconnect is tried,
    // as a new connection would not carry the open transaction.
    if (!conn || (!db_.inTransaction() && !db_.ensureConnected())) {
        std::fprintf(stderr, "zorvane-cloud: postgresql: %s",
                     conn ? PQerrorMessage(conn) : "no connection\n");
        error_ = kError;
        ok_ = false;
        return false;
    }
    // Result format 0 asks for text results, which is why text() decodes bytea from its hex form
    // and integer() parses digits.
    result_ = PQexecParams(conn, sql_.c_str(), static_cast<int>(values.size()), nullptr,
                           values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType status = PQresultStatus(result_);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        // PQcmdTuples gives the number of rows affected as a string, and atoi turns it into the
        // count noted for the database.
        Database::noteChanges(std::atoi(PQcmdTuples(result_)));
        return true;
    }
    const char* state = PQresultErrorField(result_, PG_DIAG_SQLSTATE);
    // SQLSTATE class 23 is an integrity constraint violation; 53100 is disk full and 54000 is a
    // program limit exceeded, and both of these give kFull.
    if (state && std::strncmp(state, "23", 2) == 0)
        error_ = kConstraint;
    else if (state && (std::strcmp(state, "53100") == 0 || std::strcmp(state, "54000") == 0))
        error_ = kFull;
    else
        error_ = kError;
    // A refused duplicate is an answer, not a fault worth a log line.
    if (error_ != kConstraint)
        std::fprintf(stderr, "zorvane-cloud: postgresql: %s", PQresultErrorMessage(result_));
    ok_ = false;
    return false;
}

bool Statement::step()
{
    if (!ok_)
        return false;
    if (db_.isPostgres()) {
        if (!result_ && !execute())
            return false;
        // row_ starts before the first row, so with 2 rows the calls move it to 0 and then 1, and
        // the third returns false; a command with no rows returns false with ok_ still true.
        if (row_ + 1 < PQntuples(result_)) {
            ++row_;
            return true;
        }
        return false;
    }
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "zorvane-cloud: sqlite step: %s\n", sqlite3_errmsg(db_.handle()));
        // rc & 0xff keeps SQLite's primary result code from an extended one, so constraintFailed()
        // sees SQLITE_CONSTRAINT for every kind of constraint.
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
    // Steps through every row and discards it; ok_ tells a statement that finished from one that
    // failed.
    while (step()) {
    }
    return ok_;
}

std::string Statement::text(int column) const
{
    if (result_) {
        // Before the first step(), or on a NULL, the result is an empty string.
        if (row_ < 0 || PQgetisnull(result_, row_, column))
            return std::string();
        const char* value = PQgetvalue(result_, row_, column);
        const int length = PQgetlength(result_, row_, column);
        if (PQftype(result_, column) != kByteaOid)
            return std::string(value, static_cast<size_t>(length));
        // Binary columns arrive as "\x" and two hex digits a byte.
        std::string bytes;
        // Starts past the two prefix characters, so "\x4142" gives "AB"; a character that is not a
        // hex digit stops the decoding, keeping the bytes decoded so far.
        for (int i = 2; i + 1 < length; i += 2) {
            const int hi = text::hexDigit(value[i]), lo = text::hexDigit(value[i + 1]);
            if (hi < 0 || lo < 0)
                break;
            bytes += static_cast<char>(hi * 16 + lo);
        }
        return bytes;
    }
    if (!stmt_)
        return std::string();
    // column_blob returns the stored bytes as they are, NULs included, and sqlite3_column_bytes
    // called after it gives their length.
    const void* data = sqlite3_column_blob(stmt_, column);
    int length = sqlite3_column_bytes(stmt_, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(length))
                : std::string();
}

int64_t Statement::integer(int column) const
{
    if (result_) {
        if (row_ < 0 || PQgetisnull(result_, row_, column))
            return 0;
        const char* value = PQgetvalue(result_, row_, column);
        if (PQftype(result_, column) == kBoolOid)
            return value[0] == 't' ? 1 : 0;
        // Other types are parsed as base-10 digits; text that is not a number gives 0.
        return std::strtoll(value, nullptr, 10);
    }
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

bool Statement::isNull(int column) const
{
    if (result_)
        return row_ < 0 || PQgetisnull(result_, row_, column);
    return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}
