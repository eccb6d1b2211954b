// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/schema.h"

#include "store/database.h"
#include "store/statement.h"

bool createSchema(Database& db)
{
    auto guard = db.lock();
    static const char* const statements[] = {
        "CREATE TABLE IF NOT EXISTS users("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " email TEXT NOT NULL UNIQUE COLLATE NOCASE,"
        " name TEXT NOT NULL DEFAULT '',"
        " pass_hash TEXT NOT NULL,"
        " created INTEGER NOT NULL,"
        " clipboard TEXT NOT NULL DEFAULT '',"
        " clipboard_time INTEGER NOT NULL DEFAULT 0)",
        "CREATE TABLE IF NOT EXISTS tokens("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
        " token_hash BLOB NOT NULL UNIQUE,"
        " uuid TEXT NOT NULL DEFAULT '',"
        " os TEXT NOT NULL DEFAULT '',"
        " hostname TEXT NOT NULL DEFAULT '',"
        " ver TEXT NOT NULL DEFAULT '',"
        " created INTEGER NOT NULL,"
        " last_used INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS tokens_user ON tokens(user_id)",
        "CREATE TABLE IF NOT EXISTS codes("
        " code_hash BLOB PRIMARY KEY,"
        " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
        " expires INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS files("
        " id TEXT PRIMARY KEY,"
        " user_id INTEGER,"
        " original_name TEXT NOT NULL,"
        " mime TEXT NOT NULL,"
        " size INTEGER NOT NULL,"
        " sha256 TEXT NOT NULL,"
        " thumbnail INTEGER NOT NULL,"
        " created INTEGER NOT NULL,"
        " uuid TEXT NOT NULL DEFAULT '')",
        "CREATE INDEX IF NOT EXISTS files_user ON files(user_id)",
        "CREATE TABLE IF NOT EXISTS push_queue("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " channel TEXT NOT NULL,"
        " data TEXT NOT NULL,"
        " broadcast INTEGER NOT NULL,"
        " created INTEGER NOT NULL,"
        " expires INTEGER NOT NULL,"
        " clipboard_of INTEGER)",
        "CREATE INDEX IF NOT EXISTS push_queue_channel ON push_queue(channel, id)",
        "CREATE TABLE IF NOT EXISTS push_seen("
        " msg_id INTEGER NOT NULL REFERENCES push_queue(id) ON DELETE CASCADE,"
        " client TEXT NOT NULL,"
        " PRIMARY KEY(msg_id, client)) WITHOUT ROWID",
        "CREATE TABLE IF NOT EXISTS hits("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " received INTEGER NOT NULL,"
        " remote TEXT NOT NULL,"
        " body TEXT NOT NULL,"
        " cid TEXT NOT NULL, t TEXT NOT NULL, ec TEXT NOT NULL, ea TEXT NOT NULL,"
        " el TEXT NOT NULL, av TEXT NOT NULL, dp TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS releases("
        " os TEXT NOT NULL,"
        " version INTEGER NOT NULL,"
        " silent INTEGER NOT NULL,"
        " sha256 TEXT NOT NULL,"
        " size INTEGER NOT NULL,"
        " notes TEXT NOT NULL,"
        " published INTEGER NOT NULL,"
        " PRIMARY KEY(os, version))",
        "CREATE INDEX IF NOT EXISTS tokens_user_used ON tokens(user_id, last_used)",
        // Version 4: one upload key per user for other upload programs.
        "CREATE TABLE IF NOT EXISTS upload_keys("
        " user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,"
        " key_hash BLOB NOT NULL UNIQUE,"
        " created INTEGER NOT NULL)",
    };
    // BEGIN IMMEDIATE takes SQLite's write lock before user_version is read, so no other
    // connection can upgrade the file between that read and the changes below.
    if (!db.exec("BEGIN IMMEDIATE"))
        return false;
    int64_t version = 0;
    {
        // A new file has user_version 0, so a fresh database runs every upgrade step below.
        Statement st(db, "PRAGMA user_version");
        if (st.step())
            version = st.integer(0);
    }
    bool ok = true;
    // Every statement in the list uses IF NOT EXISTS, so the list can run on any version; ok
    // short-circuits, and nothing runs after the first failure.
    for (const char* sql : statements)
        ok = ok && db.exec(sql);
    // Version 2: a queued clipboard command refers to the user's one stored
    // text instead of carrying a copy.
    if (ok && version == 1)
        ok = db.exec("ALTER TABLE push_queue ADD COLUMN clipboard_of INTEGER");
    // Version 3: sharing rules of a file (expiry, view limit, password,
    // delete link), the files that are gone, and a storage quota per user.
    if (ok && version < 3) {
        static const char* const v3[] = {
            "ALTER TABLE files ADD COLUMN expires INTEGER NOT NULL DEFAULT 0",
            "ALTER TABLE files ADD COLUMN max_views INTEGER NOT NULL DEFAULT 0",
            "ALTER TABLE files ADD COLUMN views INTEGER NOT NULL DEFAULT 0",
            "ALTER TABLE files ADD COLUMN pass_hash TEXT NOT NULL DEFAULT ''",
            "ALTER TABLE files ADD COLUMN delete_hash TEXT NOT NULL DEFAULT ''",
            "CREATE INDEX files_expires ON files(expires) WHERE expires > 0",
            "CREATE TABLE gone_files(id TEXT PRIMARY KEY, gone INTEGER NOT NULL)",
            "ALTER TABLE users ADD COLUMN quota INTEGER NOT NULL DEFAULT 0",
        };
        for (const char* sql : v3)
            ok = ok && db.exec(sql);
    }
    // Only files below 4 are renumbered; a file at 4 or above keeps its user_version as it is.
    ok = ok && (version >= 4 || db.exec("PRAGMA user_version=4"));
    if (!ok) {
        // The rollback undoes every CREATE and ALTER above, since SQLite runs schema changes
        // inside the transaction, so a failed upgrade leaves the file at its old version.
        db.exec("ROLLBACK");
        return false;
    }
    return db.exec("COMMIT");
}
