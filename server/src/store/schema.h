// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class Database;

// Creates or upgrades the tables of the database (SQLite or PostgreSQL). A
// database of a newer version than this program knows is refused (error
// says so): its tables may hold what this program would lose.
bool createSchema(Database& db, std::string* error = nullptr);

// Opens the store of an installation: the PostgreSQL database when location
// is a postgresql:// URI, else the SQLite file in dataDir; then creates or
// upgrades its tables. Errors never show a password.
// connections: how many PostgreSQL connections the threads may use at once.
bool openStore(Database& db, const std::string& location, const std::string& dataDir,
               std::string& error, int connections = 1);

// The schema version a PostgreSQL database is brought to.
constexpr int kPostgresSchemaVersion = 3;
// The version (user_version) an SQLite file is brought to.
constexpr int kSqliteSchemaVersion = 5;
