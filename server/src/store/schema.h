// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Database;

// Creates or upgrades the tables of the data directory's database.
bool createSchema(Database& db);
