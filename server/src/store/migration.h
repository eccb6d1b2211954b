// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Database;

// Copies an installation's SQLite database into PostgreSQL, table by table
// in batches of rows that are committed one by one. Rows already there are
// left as they are, so a copy that was cut off is run again to finish it,
// and a finished one again changes nothing. At the end every table is
// compared: its number of rows and a checksum of its rows on both sides.
namespace migration {

struct TableResult {
    std::string table;
    int64_t copied = 0; // rows new in PostgreSQL this time
    int64_t sourceRows = 0;
    int64_t targetRows = 0;
    std::string sourceSum; // hex; independent of the order of rows
    std::string targetSum;
    // Texts in SQLite that PostgreSQL cannot hold as they are (invalid
    // UTF-8, NUL characters): copied with U+FFFD in place of those bytes.
    int64_t repaired = 0;
    bool matches() const { return sourceRows == targetRows && sourceSum == targetSum; }
};

using Progress = std::function<void(const TableResult&)>;

// False with error set when a table could not be copied (nothing is copied
// when an integer column of SQLite holds anything but whole numbers: such a
// value cannot be carried); otherwise results holds every table (compare
// with matches()). SQLite's side is summed as it is copied, texts repaired.
// compareOnly: nothing is copied, the tables are only compared.
bool copy(Database& sqlite, Database& postgres, std::vector<TableResult>& results,
          std::string& error, const Progress& progress = {}, bool compareOnly = false);

// A finished copy is marked in PostgreSQL: copying into it again could bring
// back rows the servers have removed since (delivered push commands).
bool finishedBefore(Database& postgres);
bool markFinished(Database& postgres);

// Rows and checksum of one table as copy() counts them; repaired (SQLite's
// side) counts the texts that are summed as they are copied.
bool tableSum(Database& db, const std::string& table, int64_t& rows, std::string& sumHex,
              int64_t* repaired = nullptr);

} // namespace migration
