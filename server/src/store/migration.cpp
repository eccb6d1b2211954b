// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/migration.h"

#include "store/database.h"
#include "store/statement.h"
#include "store/transaction.h"
#include "util/crypto.h"
#include "util/text.h"

#include <array>
#include <ctime>

namespace migration {

namespace {

// Column kinds: integer, text, bytes.
struct Column {
    const char* name;
    // One of 'i', 't' or 'b': copy() binds the value as an integer, a repaired text or a blob, and
    // rowText() repairs only 't' values before summing.
    char kind;
};

struct Table {
    const char* name;
    // The same order is used for the SELECT and the INSERT, so column i of a source row becomes
    // parameter i + 1 of the insert.
    std::vector<Column> columns;
    // The identity sequences that continue after the copied numbers.
    std::vector<const char*> sequences;
};

// In the order foreign keys need. The SQLite tables' implicit rowid of files
// and releases (their order of age) is copied into PostgreSQL's column of
// that name.
const std::vector<Table>& tables()
{
    // Built once, on the first call, as a function-local static; findTable() hands out pointers
    // into it, and they stay valid for the program's life.
    static const std::vector<Table> list = {
        {"users",
         {{"id", 'i'}, {"email", 't'}, {"name", 't'}, {"pass_hash", 't'}, {"created", 'i'},
          {"clipboard", 't'}, {"clipboard_time", 'i'}, {"quota", 'i'}, {"admin", 'i'},
          {"disabled", 'i'}},
         {"id"}},
        {"tokens",
         {{"id", 'i'}, {"user_id", 'i'}, {"token_hash", 'b'}, {"uuid", 't'}, {"os", 't'},
          {"hostname", 't'}, {"ver", 't'}, {"created", 'i'}, {"last_used", 'i'}},
         {"id"}},
        {"codes", {{"code_hash", 'b'}, {"user_id", 'i'}, {"expires", 'i'}}, {}},
        {"files",
         {{"id", 't'}, {"rowid", 'i'}, {"user_id", 'i'}, {"original_name", 't'}, {"mime", 't'},
          {"size", 'i'}, {"sha256", 't'}, {"thumbnail", 'i'}, {"created", 'i'}, {"uuid", 't'},
          {"expires", 'i'}, {"max_views", 'i'}, {"views", 'i'}, {"pass_hash", 't'},
          {"delete_hash", 't'}},
         {"rowid"}},
        {"gone_files", {{"id", 't'}, {"gone", 'i'}}, {}},
        {"push_queue",
         {{"id", 'i'}, {"channel", 't'}, {"data", 't'}, {"broadcast", 'i'}, {"created", 'i'},
          {"expires", 'i'}, {"clipboard_of", 'i'}},
         {"id"}},
        {"push_seen", {{"msg_id", 'i'}, {"client", 't'}}, {}},
        {"hits",
         {{"id", 'i'}, {"received", 'i'}, {"remote", 't'}, {"body", 't'}, {"cid", 't'}, {"t", 't'},
          {"ec", 't'}, {"ea", 't'}, {"el", 't'}, {"av", 't'}, {"dp", 't'}},
         {"id"}},
        {"releases",
         {{"os", 't'}, {"version", 'i'}, {"rowid", 'i'}, {"silent", 'i'}, {"sha256", 't'},
          {"size", 'i'}, {"notes", 't'}, {"published", 'i'}},
         {"rowid"}},
        {"upload_keys", {{"user_id", 'i'}, {"key_hash", 'b'}, {"created", 'i'}}, {}},
        {"settings", {{"name", 't'}, {"value", 't'}}, {}},
    };
    return list;
}

// Linear search by exact name; null for a name the list does not hold, which tableSum() reports as
// false.
const Table* findTable(const std::string& name)
{
    for (const Table& t : tables())
        if (name == t.name)
            return &t;
    return nullptr;
}

std::string columnList(const Table& t)
{
    std::string out;
    // Joins the names with ", ": for codes this gives "code_hash, user_id, expires".
    for (const Column& c : t.columns)
        out += (out.empty() ? "" : ", ") + std::string(c.name);
    return out;
}

// A text value as it goes into PostgreSQL; counts it when it had to change.
std::string copiedText(const std::string& value, int64_t* repaired)
{
    // text::storable gives the form PostgreSQL receives; the counter grows only when that form
    // differs from the SQLite bytes.
    std::string out = text::storable(value);
    if (repaired && out != value)
        ++*repaired;
    return out;
}

// One row as the same bytes on both backends: each value with its length,
// NULL apart from every value. Numbers are taken as the database writes
// them, so a text in an SQLite integer column differs from what was copied.
// repaired: SQLite's side, whose texts are taken as they are copied.
std::string rowText(const Table& t, const Statement& st, int64_t* repaired)
{
    // Each value is written as length, colon, bytes, semicolon: the row ("ab", NULL, 7) gives
    // "2:ab;N;1:7;". The length keeps a ';' inside a value from looking like a boundary between
    // two columns.
    std::string out;
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const int column = static_cast<int>(i);
        if (st.isNull(column)) {
            out += "N;";
            continue;
        }
        // Integers are read through text() as well, so each side adds the decimal digits its
        // database returns; PostgreSQL's bytea is decoded back to bytes by Statement::text, which
        // makes it comparable with SQLite's raw blob.
        std::string value = st.text(column);
        // Only the SQLite side passes repaired, so its texts are summed in the form copy()
        // inserted rather than in their raw form.
        if (repaired && t.columns[i].kind == 't')
            value = copiedText(value, repaired);
        out += std::to_string(value.size()) + ":" + value + ";";
    }
    return out;
}

// SQLite keeps any value in any column: an integer column holding a text
// (or a fraction) cannot be carried into PostgreSQL's, so it is refused
// before anything is copied, naming where it is.
bool wholeNumbersOnly(Database& sqlite, std::string& error)
{
    auto lock = sqlite.lock();
    for (const Table& t : tables()) {
        for (const Column& c : t.columns) {
            if (c.kind != 'i')
                continue;
            // typeof() gives SQLite's storage class for each value: a column declared INTEGER can
            // still hold 'real', 'text' or 'blob' values, and each such row is counted.
            const std::string sql = "SELECT COUNT(*) FROM " + std::string(t.name) +
                                    " WHERE typeof(" + c.name + ") NOT IN ('integer', 'null')";
            Statement st(sqlite, sql.c_str());
            if (!st.step()) {
                error = std::string("the SQLite table ") + t.name + " could not be read";
                return false;
            }
            // Stops at the first column with any such value, before copy() writes a row, so a
            // refused run leaves PostgreSQL untouched.
            if (const int64_t bad = st.integer(0)) {
                error = std::to_string(bad) + " row(s) of " + t.name + " hold a " + c.name +
                        " that is not a whole number, which PostgreSQL cannot take: correct "
                        "them in the SQLite file first (nothing was copied)";
                return false;
            }
        }
    }
    return true;
}

// Rows per PostgreSQL transaction: a copy that is cut off loses at most the uncommitted batch, and
// a rerun inserts it again.
constexpr int kBatch = 500;

} // namespace

bool tableSum(Database& db, const std::string& name, int64_t& rows, std::string& sumHex,
              int64_t* repaired)
{
    const Table* t = findTable(name);
    if (!t)
        return false;
    // The digests of the rows added up byte-wise (mod 2^256): the same sum
    // whatever order the rows come in.
    std::array<unsigned, 32> sum{};
    rows = 0;
    auto lock = db.lock();
    // Selects only the listed columns by name, so any other columns on either side stay out of the
    // sum.
    Statement st(db, ("SELECT " + columnList(*t) + " FROM " + t->name).c_str());
    while (st.step()) {
        const std::string digest = crypto::sha256(rowText(*t, st, repaired));
        unsigned carry = 0;
        // Byte 31 is the lowest: adding 0x20 to 0xF0 there stores 0x10 and carries 1 into byte 30.
        // A carry out of byte 0 is dropped, which makes the sum mod 2^256.
        for (int i = 31; i >= 0; --i) {
            const unsigned v = sum[static_cast<size_t>(i)] +
                               static_cast<unsigned char>(digest[static_cast<size_t>(i)]) + carry;
            sum[static_cast<size_t>(i)] = v & 0xff;
            carry = v >> 8;
        }
        ++rows;
    }
    std::string bytes;
    for (unsigned b : sum)
        bytes += static_cast<char>(b);
    sumHex = crypto::toHex(bytes);
    // ok() turns a read error partway through into false, rather than a sum over the rows read so
    // far.
    return st.ok();
}

bool finishedBefore(Database& postgres)
{
    auto lock = postgres.lock();
    Statement st(postgres, "SELECT 1 FROM zorvane_migration");
    // Any row means a finished copy. A missing table and an empty one both give false, because
    // step() either fails or finds no row.
    return st.step();
}

bool markFinished(Database& postgres)
{
    auto lock = postgres.lock();
    Statement st(postgres, "INSERT INTO zorvane_migration(finished) VALUES(?)");
    // Stamps the moment of finishing in Unix seconds.
    return st.bind(1, static_cast<int64_t>(std::time(nullptr))).run();
}

// compareOnly skips the whole-number check and every insert: both sides are only summed, and only
// the SQLite side counts repaired texts.
bool copy(Database& sqlite, Database& postgres, std::vector<TableResult>& results,
          std::string& error, const Progress& progress, bool compareOnly)
{
    results.clear();
    if (!compareOnly && !wholeNumbersOnly(sqlite, error))
        return false;
    for (const Table& t : tables()) {
        TableResult r;
        r.table = t.name;
        if (compareOnly) {
            if (!tableSum(sqlite, t.name, r.sourceRows, r.sourceSum, &r.repaired) ||
                !tableSum(postgres, t.name, r.targetRows, r.targetSum)) {
                error = std::string("the rows of ") + t.name + " could not be counted";
                return false;
            }
            if (progress)
                progress(r);
            results.push_back(r);
            continue;
        }
        std::string placeholders;
        for (size_t i = 0; i < t.columns.size(); ++i)
            placeholders += i ? ", ?" : "?";
        const std::string insert = "INSERT INTO " + std::string(t.name) + "(" + columnList(t) +
                                   ") VALUES(" + placeholders + ") ON CONFLICT DO NOTHING";
        // The SQLite lock and the open SELECT live across all batches of the table, so the cursor
        // carries on from where the last committed batch ended.
        auto sourceLock = sqlite.lock();
        Statement rows(sqlite, ("SELECT " + columnList(t) + " FROM " + t.name).c_str());
        bool more = true;
        while (more) {
            Transaction tx(postgres);
            if (!tx.begun()) {
                error = "PostgreSQL did not begin a transaction";
                return false;
            }
            int inBatch = 0;
            // more takes step()'s result. When the source runs out, the inner loop stops, and the
            // outer one ends after this commit. When kBatch rows fill a batch, more stays true and
            // a new transaction starts, even if it then finds no row.
            while (inBatch < kBatch && (more = rows.step())) {
                Statement st(postgres, insert.c_str());
                for (size_t i = 0; i < t.columns.size(); ++i) {
                    const int column = static_cast<int>(i);
                    const int index = column + 1;
                    if (rows.isNull(column))
                        st.bindNull(index);
                    else if (t.columns[i].kind == 'i')
                        st.bind(index, rows.integer(column));
                    else if (t.columns[i].kind == 'b')
                        st.bindBlob(index, rows.text(column));
                    else
                        st.bind(index, copiedText(rows.text(column), nullptr));
                }
                if (!st.run()) {
                    error = std::string("a row of ") + t.name + " could not be copied";
                    return false;
                }
                // changes() is 1 for an inserted row and 0 for one skipped by the conflict clause,
                // so copied counts only rows that are new this run.
                r.copied += postgres.changes();
                ++inBatch;
            }
            // step() also returns false on a read error; ok() tells that apart from the end of the
            // table before the batch is committed.
            if (!rows.ok()) {
                error = std::string("the SQLite table ") + t.name + " could not be read";
                return false;
            }
            if (!tx.commit()) {
                error = std::string("rows of ") + t.name + " could not be committed";
                return false;
            }
        }
        // New rows made by the servers continue after the copied numbers.
        for (const char* column : t.sequences) {
            const std::string max = "(SELECT MAX(" + std::string(column) + ") FROM " + t.name + ")";
            // With MAX 41 this runs setval(seq, 41, true), so the next id is 42. On an empty table
            // it runs setval(seq, 1, false), which makes the next id 1.
            const std::string sql = "SELECT setval(pg_get_serial_sequence('" + std::string(t.name) +
                                    "', '" + column + "'), GREATEST(COALESCE(" + max +
                                    ", 0), 1), COALESCE(" + max + ", 0) > 0)";
            if (!postgres.exec(sql.c_str())) {
                error = std::string("the numbering of ") + t.name + " could not be set";
                return false;
            }
        }
        // Summed after the copy. The source passes &r.repaired so that its texts are compared in
        // the form that was inserted; matches() then compares the two sides.
        if (!tableSum(sqlite, t.name, r.sourceRows, r.sourceSum, &r.repaired) ||
            !tableSum(postgres, t.name, r.targetRows, r.targetSum)) {
            error = std::string("the rows of ") + t.name + " could not be counted";
            return false;
        }
        if (progress)
            progress(r);
        results.push_back(r);
    }
    return true;
}

} // namespace migration
