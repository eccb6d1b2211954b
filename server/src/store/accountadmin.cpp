// SPDX-License-Identifier: GPL-3.0-or-later
// Accounts as the web area manages them: administrators, disabled accounts,
// the registration switch, password changes and the list of sessions.
#include "store/accounts.h"
#include "store/database.h"
#include "store/statement.h"
#include "store/transaction.h"
#include "util/crypto.h"
#include "util/passwordgate.h"
#include "util/text.h"

namespace {

// Name of the settings row that holds the registration switch.
const char kRegistration[] = "registration";

// Ends the sessions of a user but one (0: all of them), in the caller's
// transaction; false on failure.
bool endSessions(Database& db, int64_t userId, int64_t keepTokenId, std::vector<std::string>* ended)
{
    {
        // The hashes are collected hex-encoded before the delete, inside their own scope so the
        // SELECT is finished first. st.ok() tells a step error apart from the end of the rows.
        Statement st(db, "SELECT token_hash FROM tokens WHERE user_id = ? AND id <> ?");
        st.bind(1, userId).bind(2, keepTokenId);
        while (st.step())
            if (ended)
                ended->push_back(crypto::toHex(st.text(0)));
        if (!st.ok())
            return false;
    }
    Statement del(db, "DELETE FROM tokens WHERE user_id = ? AND id <> ?");
    return del.bind(1, userId).bind(2, keepTokenId).run();
}

} // namespace

// changes() == 1 makes an unknown user id return false.
bool Accounts::setAdmin(int64_t userId, bool admin)
{
    auto lock = db_.lock();
    Statement st(db_, "UPDATE users SET admin = ? WHERE id = ?");
    return st.bind(1, admin ? 1 : 0).bind(2, userId).run() && db_.changes() == 1;
}

// Every step runs in one transaction, and any failure returns before commit(). Disabling also ends
// all sessions and deletes the user's codes and upload keys; enabling only clears the flag.
bool Accounts::setDisabled(int64_t userId, bool disabled, std::vector<std::string>* ended)
{
    Transaction tx(db_);
    if (!tx.begun())
        return false;
    Statement st(db_, "UPDATE users SET disabled = ? WHERE id = ?");
    if (!st.bind(1, disabled ? 1 : 0).bind(2, userId).run() || db_.changes() != 1)
        return false;
    if (disabled) {
        if (!endSessions(db_, userId, 0, ended))
            return false;
        for (const char* sql :
             {"DELETE FROM codes WHERE user_id = ?", "DELETE FROM upload_keys WHERE user_id = ?"}) {
            Statement del(db_, sql);
            if (!del.bind(1, userId).run())
                return false;
        }
    }
    return tx.commit();
}

// A missing row, or a failed step, counts as open. So does any stored value other than "closed".
bool Accounts::registrationOpen()
{
    auto lock = db_.lock();
    Statement st(db_, "SELECT value FROM settings WHERE name = ?");
    st.bind(1, kRegistration);
    return !st.step() || st.text(0) != "closed";
}

// An upsert on the name, so the single row is created on first use and overwritten afterwards.
bool Accounts::setRegistrationOpen(bool open)
{
    auto lock = db_.lock();
    Statement st(db_, "INSERT INTO settings(name, value) VALUES(?, ?)"
                      " ON CONFLICT(name) DO UPDATE SET value = excluded.value");
    return st.bind(1, kRegistration).bind(2, open ? "open" : "closed").run();
}

// The slow hash is computed before the transaction begins, while holding a PasswordGate turn that
// is released once the hash is made. A busy gate, an unknown user or an empty hash returns false.
// All sessions except keepTokenId end in the same transaction as the new hash.
bool Accounts::setPassword(int64_t userId, const std::string& password, int64_t keepTokenId,
                           std::vector<std::string>* ended)
{
    const auto user = findById(userId);
    if (!user)
        return false;
    std::string hash;
    {
        PasswordGate::Turn turn;
        if (!turn.entered())
            return false;
        hash = crypto::passwordHash(clientSecret(user->email, password));
    }
    if (hash.empty())
        return false;
    Transaction tx(db_);
    if (!tx.begun())
        return false;
    Statement st(db_, "UPDATE users SET pass_hash = ? WHERE id = ?");
    if (!st.bind(1, hash).bind(2, userId).run() || db_.changes() != 1)
        return false;
    return endSessions(db_, userId, keepTokenId, ended) && tx.commit();
}

// Lists only tokens used after liveSince(), most recent first, with the higher id first when times
// are equal.
std::vector<Accounts::Device> Accounts::devices(int64_t userId)
{
    auto lock = db_.lock();
    Statement st(db_, "SELECT id, os, hostname, ver, last_used FROM tokens WHERE user_id = ?"
                      " AND last_used > ? ORDER BY last_used DESC, id DESC");
    st.bind(1, userId).bind(2, liveSince());
    std::vector<Device> out;
    while (st.step())
        out.push_back(Device{st.integer(0), st.text(1), st.text(2), st.text(3), st.integer(4)});
    return out;
}

// The user_id condition means another user's token id deletes nothing. Returns the removed token's
// hash in hex, or an empty text when no row matched.
std::string Accounts::revokeDevice(int64_t userId, int64_t tokenId)
{
    auto lock = db_.lock();
    Statement st(db_, "DELETE FROM tokens WHERE id = ? AND user_id = ? RETURNING token_hash");
    st.bind(1, tokenId).bind(2, userId);
    return st.step() ? crypto::toHex(st.text(0)) : std::string();
}
