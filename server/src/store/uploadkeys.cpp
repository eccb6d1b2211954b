// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uploadkeys.h"

#include "store/database.h"
#include "store/statement.h"
#include "util/crypto.h"
#include "util/text.h"

std::string UploadKeys::issue(int64_t userId)
{
    // The key is kPrefix plus 64 hex digits from 32 random bytes. Only the raw SHA-256 of the
    // whole key is stored, as a blob. The upsert on user_id swaps in the new hash, so the old key
    // matches no row.
    const std::string key = kPrefix + crypto::randomHex(32);
    auto lock = db_.lock();
    Statement st(db_, "INSERT INTO upload_keys(user_id, key_hash, created) VALUES(?, ?, ?)"
                      " ON CONFLICT(user_id) DO UPDATE SET key_hash = excluded.key_hash,"
                      " created = excluded.created");
    st.bind(1, userId).bindBlob(2, crypto::sha256(key)).bind(3, text::now());
    return st.run() ? key : std::string();
}

bool UploadKeys::revoke(int64_t userId)
{
    auto lock = db_.lock();
    Statement st(db_, "DELETE FROM upload_keys WHERE user_id = ?");
    st.bind(1, userId);
    // changes() tells a deleted row apart from a user who had no key.
    return st.run() && db_.changes() > 0;
}

std::optional<int64_t> UploadKeys::userOf(const std::string& key)
{
    const std::string prefix = kPrefix;
    // Malformed keys are refused before the database is touched. The lookup by hash is followed by
    // a constant-time comparison with the stored hash.
    if (key.compare(0, prefix.size(), prefix) != 0 ||
        !crypto::isLowerHex(key.substr(prefix.size()), 64))
        return std::nullopt;
    const std::string hash = crypto::sha256(key);
    auto lock = db_.lock();
    Statement st(db_, "SELECT user_id, key_hash FROM upload_keys WHERE key_hash = ?");
    st.bindBlob(1, hash);
    if (!st.step() || !crypto::constantTimeEqual(st.text(1), hash))
        return std::nullopt;
    return st.integer(0);
}
