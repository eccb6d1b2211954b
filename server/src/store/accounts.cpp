// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/accounts.h"

#include "store/database.h"
#include "store/statement.h"
#include "store/transaction.h"
#include "util/crypto.h"
#include "util/passwordgate.h"
#include "util/text.h"

#include <algorithm>
#include <cctype>

namespace {

// Fixed text placed between e-mail and password in clientSecret. Every stored hash is derived from
// it, so a different value would make every existing password fail to verify.
const char kSalt[] = "vizovoz";
const char kCodeAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// Reads columns 0 to 3 as id, email, name and created. Every query passed here must select them
// first and in that order, and callers read any further columns by index from 4 on.
User readUser(Statement& st)
{
    User u;
    u.id = st.integer(0);
    u.email = st.text(1);
    u.name = st.text(2);
    u.created = st.integer(3);
    return u;
}

// The condition that a users row's address matches the bound emailKey():
// SQLite's column compares with NOCASE (ASCII letters only); PostgreSQL's
// collates as "C", where lower() changes ASCII letters only.
std::string emailIs(const Database& db, const std::string& column)
{
    // On PostgreSQL "email" becomes "lower(email) = ?" and "u.email" becomes "lower(u.email) = ?".
    // On SQLite the column is compared unchanged.
    return (db.isPostgres() ? "lower(" + column + ")" : column) + " = ?";
}

// What a sign-in's device sent (installation id, system, host name,
// version) is kept as a text both databases hold alike, and not too long.
constexpr size_t kUuidBytes = 100;

// The value is made storable first and cut to maxBytes after, so the limit applies to the stored
// form. The same input always gives the same text, which is what lets issueToken's delete and
// knownInstallation's lookup match rows inserted earlier.
std::string deviceText(const std::string& value, size_t maxBytes)
{
    return text::truncateUtf8(text::storable(value), maxBytes);
}

} // namespace

std::string Accounts::emailKey(const std::string& email)
{
    std::string key = email;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return key;
}

std::string Accounts::clientSecret(const std::string& email, const std::string& password)
{
    return crypto::md5Hex(email + kSalt + password);
}

bool Accounts::validEmail(const std::string& email)
{
    // "a@b" (3 bytes) is the shortest address accepted and 254 bytes the longest.
    if (email.size() < 3 || email.size() > 254)
        return false;
    // Exactly one '@' is required, with at least one byte before it and one after it.
    size_t at = email.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == email.size() ||
        email.find('@', at + 1) != std::string::npos)
        return false;
    // Rejects space, control bytes, DEL and the four characters < > " \. Bytes at 0x80 or above
    // pass here and are checked as UTF-8 below.
    for (unsigned char c : email)
        if (c <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == '"' || c == '\\')
            return false;
    // The address must come through sanitizeUtf8 unchanged; any byte the sanitiser would alter
    // rejects it.
    return text::sanitizeUtf8(email) == email;
}

int64_t Accounts::addUser(const std::string& email, const std::string& password,
                          const std::string& name, std::string& error)
{
    // All cheap checks come before the hash, so bad input never takes a PasswordGate turn.
    if (!validEmail(email)) {
        error = "This is not a valid e-mail address.";
        return 0;
    }
    // Length is counted in bytes, so six bytes of multi-byte characters can be fewer than six
    // characters.
    if (password.size() < 6) {
        error = "The password must have at least 6 characters.";
        return 0;
    }
    // This early check gives a clear message. A registration that slips in between here and the
    // INSERT is caught by the constraint failure below, which reports the same text.
    if (findByEmail(email)) {
        error = "This e-mail address is already registered.";
        return 0;
    }
    std::string hash;
    {
        // The turn is released at the closing brace, so it is held only while hashing and not
        // during the database work after it.
        PasswordGate::Turn turn;
        if (!turn.entered()) {
            error = "The server is busy. Try again in a moment.";
            return 0;
        }
        // What is stored is a hash of the client digest, not of the password, so verifyLogin can
        // check the digest the app sends without knowing the password.
        hash = crypto::passwordHash(clientSecret(email, password));
    }
    // An empty result from passwordHash is treated as failure, and no row is written.
    if (hash.empty()) {
        error = "Password hashing failed.";
        return 0;
    }
    std::string display = text::truncateUtf8(text::trim(text::sanitizeUtf8(name)), 100);
    if (display.empty())
        display = email.substr(0, email.find('@'));
    // The lock is held through lastInsertId, so the id returned belongs to this INSERT.
    auto lock = db_.lock();
    // The address is stored as given, not as emailKey. Case-insensitive matching happens on the
    // query side through emailIs.
    Statement st(db_, "INSERT INTO users(email, name, pass_hash, created) VALUES(?, ?, ?, ?)");
    st.bind(1, email).bind(2, display).bind(3, hash).bind(4, text::now());
    if (!st.run()) {
        error = st.constraintFailed() ? "This e-mail address is already registered."
                                      : "The server could not store the account. Try again later.";
        return 0;
    }
    return db_.lastInsertId();
}

std::optional<User> Accounts::findByEmail(const std::string& email)
{
    auto lock = db_.lock();
    const std::string sql =
        "SELECT id, email, name, created FROM users WHERE " + emailIs(db_, "email");
    Statement st(db_, sql.c_str());
    st.bind(1, emailKey(email));
    // Only the first row is read, and admin and disabled keep their defaults here.
    if (st.step())
        return readUser(st);
    return std::nullopt;
}

std::optional<User> Accounts::findById(int64_t id)
{
    auto lock = db_.lock();
    Statement st(db_, "SELECT id, email, name, created, admin, disabled FROM users WHERE id = ?");
    st.bind(1, id);
    if (!st.step())
        return std::nullopt;
    User u = readUser(st);
    u.admin = st.integer(4) != 0;
    u.disabled = st.integer(5) != 0;
    return u;
}

bool Accounts::removeUser(int64_t id)
{
    auto lock = db_.lock();
    Statement st(db_, "DELETE FROM users WHERE id = ?");
    st.bind(1, id);
    // True only when exactly one row was deleted, so an unknown id gives false.
    return st.run() && db_.changes() == 1;
}

std::vector<UserSummary> Accounts::list()
{
    auto lock = db_.lock();
    // Each user gets three subqueries: live sessions (last_used after liveSince), file count, and
    // total file size. COALESCE turns the size of a user without files into 0.
    Statement st(db_, "SELECT u.id, u.email, u.name, u.created,"
                      " (SELECT COUNT(*) FROM tokens t WHERE t.user_id = u.id"
                      "  AND t.last_used > ?),"
                      " (SELECT COUNT(*) FROM files f WHERE f.user_id = u.id),"
                      " (SELECT COALESCE(SUM(size), 0) FROM files f WHERE f.user_id = u.id),"
                      " u.admin, u.disabled FROM users u ORDER BY u.id");
    st.bind(1, liveSince());
    std::vector<UserSummary> out;
    while (st.step()) {
        UserSummary s;
        s.user = readUser(st);
        // Columns 4 to 8 follow the four that readUser consumed.
        s.devices = st.integer(4);
        s.files = st.integer(5);
        s.bytes = st.integer(6);
        s.user.admin = st.integer(7) != 0;
        s.user.disabled = st.integer(8) != 0;
        out.push_back(s);
    }
    return out;
}

std::optional<User> Accounts::verifySecret(const std::string& email, const std::string& secret,
                                           bool* busy)
{
    std::string hash;
    std::optional<User> user;
    {
        // The lock covers only the lookup and is released before the slow hash check, so other
        // database work is not held up by Argon2id.
        auto lock = db_.lock();
        const std::string sql =
            "SELECT id, email, name, created, pass_hash, disabled FROM users WHERE " +
            emailIs(db_, "email");
        Statement st(db_, sql.c_str());
        st.bind(1, emailKey(email));
        if (st.step()) {
            // With no matching row, user and hash stay empty, and the check below still runs
            // against the dummy hash.
            user = readUser(st);
            hash = st.text(4);
            user->disabled = st.integer(5) != 0;
        }
    }
    PasswordGate::Turn turn;
    // busy is only ever set to true here, never cleared, so callers start it at false. A refused
    // turn returns before any hash check runs.
    if (!turn.entered()) {
        if (busy)
            *busy = true;
        return std::nullopt;
    }
    // Unknown e-mails cost the same time as wrong passwords.
    static const std::string dummy = crypto::passwordHash("zorvane-cloud timing equaliser");
    // The dummy hash is computed once, on first use. A disabled account is also verified in full
    // before being refused, so it takes as long as an active one.
    bool ok = crypto::passwordVerify(user ? hash : dummy, secret);
    if (user && ok && !user->disabled)
        return user;
    return std::nullopt;
}

std::optional<User> Accounts::verifyLogin(const std::string& email, const std::string& clientDigest,
                                          bool* busy)
{
    std::string digest = clientDigest;
    // Upper-case hex from the client is folded to lower case first. The digest must then be
    // exactly 32 lower-case hex digits: 32 characters pass, 31 fail.
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Returns without taking a PasswordGate turn, so busy is left untouched.
    if (email.empty() || !crypto::isLowerHex(digest, 32))
        return std::nullopt;
    return verifySecret(email, digest, busy);
}

std::optional<User> Accounts::verifyPassword(const std::string& email, const std::string& password,
                                             bool* busy)
{
    if (email.empty() || password.empty())
        return std::nullopt;
    // The digest is rebuilt from the e-mail as passed here. It matches the stored hash only when
    // those bytes equal the ones given to addUser.
    return verifySecret(email, clientSecret(email, password), busy);
}

void Accounts::setSessionLimits(int64_t idleSeconds, int maxPerUser)
{
    // Idle time is at least 2 seconds, so sessionIdle_ / 2 in authenticate is at least 1, and each
    // user keeps at least one session. setSessionLimits(0, 0) gives 2 seconds and 1 session.
    sessionIdle_ = std::max<int64_t>(2, idleSeconds);
    sessionsPerUser_ = std::max(1, maxPerUser);
}

int64_t Accounts::liveSince() const
{
    // A session whose last_used is at or before this moment has ended. With now 1000 and idle 30
    // this gives 970, so a token last used at 970 no longer counts while one used at 971 does.
    return text::now() - sessionIdle_;
}

std::string Accounts::issueToken(int64_t userId, const std::string& uuid, const std::string& os,
                                 const std::string& hostname, const std::string& ver,
                                 std::vector<std::string>* ended)
{
    // The token is 64 hex digits, the shape authenticate requires. Only its SHA-256 is stored, so
    // the returned string is the only copy.
    const std::string token = crypto::randomHex(32);
    const int64_t now = text::now();
    Transaction tx(db_);
    // Every failed step below returns empty before commit, so the caller gets no token.
    if (!tx.begun())
        return std::string();
    // A new sign-in from the same installation replaces its earlier token. Without a uuid, earlier
    // tokens stay.
    if (!uuid.empty()) {
        Statement del(db_, "DELETE FROM tokens WHERE user_id = ? AND uuid = ?");
        if (!del.bind(1, userId).bind(2, deviceText(uuid, kUuidBytes)).run())
            return std::string();
    }
    // This user's expired tokens are purged first so they do not count toward the cap below.
    Statement expired(db_, "DELETE FROM tokens WHERE user_id = ? AND last_used <= ?");
    if (!expired.bind(1, userId).bind(2, liveSince()).run())
        return std::string();
    Statement st(db_, "INSERT INTO tokens(user_id, token_hash, uuid, os, hostname, ver, created,"
                      " last_used) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    // The uuid is cut with the same kUuidBytes as in the delete above, so the two forms compare
    // equal.
    st.bind(1, userId)
        .bindBlob(2, crypto::sha256(token))
        .bind(3, deviceText(uuid, kUuidBytes))
        .bind(4, deviceText(os, 200))
        .bind(5, deviceText(hostname, 200))
        .bind(6, deviceText(ver, 50))
        .bind(7, now)
        .bind(8, now);
    if (!st.run())
        return std::string();
    // The least recently used sessions beyond the cap end, the new one stays.
    std::vector<std::pair<int64_t, std::string>> beyond;
    {
        // Newest use first, ties to the higher id; OFFSET skips the first sessionsPerUser_ rows.
        // With a cap of 20 and 22 rows, the two least recently used come back. SQLite accepts
        // OFFSET only after a LIMIT, hence the largest 64-bit value.
        Statement old(db_, "SELECT id, token_hash FROM tokens WHERE user_id = ?"
                           " ORDER BY last_used DESC, id DESC LIMIT 9223372036854775807 OFFSET ?");
        old.bind(1, userId).bind(2, sessionsPerUser_);
        // All rows are collected before any delete, so nothing is deleted while this SELECT is
        // still stepping.
        while (old.step())
            beyond.emplace_back(old.integer(0), old.text(1));
        // ok() tells a scan that finished from one stopped by an error.
        if (!old.ok())
            return std::string();
    }
    for (const auto& [id, hash] : beyond) {
        Statement del(db_, "DELETE FROM tokens WHERE id = ?");
        if (!del.bind(1, id).run())
            return std::string();
    }
    if (!tx.commit())
        return std::string();
    // Ended hashes are reported only after the commit succeeded, as hex, the form tokenHashes and
    // revokeTokenHash use.
    if (ended)
        for (const auto& entry : beyond)
            ended->push_back(crypto::toHex(entry.second));
    return token;
}

std::optional<Session> Accounts::authenticate(const std::string& token,
                                              const std::string& userIdParam)
{
    // Exactly 64 lower-case hex digits are required, and no case folding is done here, unlike
    // verifyLogin. Anything else is refused before hashing or querying.
    if (!crypto::isLowerHex(token, 64))
        return std::nullopt;
    const std::string hash = crypto::sha256(token);
    auto lock = db_.lock();
    Statement st(db_,
                 "SELECT t.id, t.token_hash, t.last_used, u.id, u.email, u.name, u.created, u.admin"
                 " FROM tokens t JOIN users u ON u.id = t.user_id WHERE t.token_hash = ?"
                 " AND t.last_used > ? AND u.disabled = 0");
    st.bindBlob(1, hash).bind(2, liveSince());
    // The constant-time compare runs on the row the query already matched by hash.
    if (!st.step() || !crypto::constantTimeEqual(st.text(1), hash))
        return std::nullopt;
    Session s;
    s.tokenId = st.integer(0);
    const int64_t lastUsed = st.integer(2);
    s.user.id = st.integer(3);
    s.user.email = st.text(4);
    s.user.name = st.text(5);
    s.user.created = st.integer(6);
    s.user.admin = st.integer(7) != 0;
    // The id is compared as decimal text: "7" matches user 7, "07" does not.
    if (!userIdParam.empty() && userIdParam != std::to_string(s.user.id))
        return std::nullopt;
    const int64_t now = text::now();
    // Use renews the session; at most one write a minute per session (more
    // often only for sessions shorter than two minutes).
    if (now - lastUsed >= std::min<int64_t>(60, sessionIdle_ / 2)) {
        Statement up(db_, "UPDATE tokens SET last_used = ? WHERE id = ?");
        up.bind(1, now).bind(2, s.tokenId).run();
    }
    return s;
}

std::optional<Session> Accounts::signedIn(const std::multimap<std::string, std::string>& query,
                                          bool* attempted)
{
    const std::string token = text::formValue(query, "token");
    // An empty token and the token "0" both count as signed out and as not attempted.
    const bool given = !token.empty() && token != "0";
    if (attempted)
        *attempted = given;
    if (!given)
        return std::nullopt;
    return authenticate(token, text::formValue(query, "user_id"));
}

bool Accounts::revokeToken(int64_t tokenId)
{
    auto lock = db_.lock();
    Statement st(db_, "DELETE FROM tokens WHERE id = ?");
    st.bind(1, tokenId);
    return st.run() && db_.changes() == 1;
}

int Accounts::revokeUser(int64_t userId)
{
    auto lock = db_.lock();
    Statement st(db_, "DELETE FROM tokens WHERE user_id = ?");
    st.bind(1, userId);
    // Returns the number of tokens deleted, which is 0 when the user had none, or -1 on failure.
    return st.run() ? db_.changes() : -1;
}

int Accounts::revokeTokenHash(const std::string& tokenHashHex)
{
    std::string hash;
    // Only a 32-byte hash, i.e. 64 hex digits, is accepted. Anything else returns 0 without
    // touching the database.
    if (!crypto::fromHex(tokenHashHex, hash) || hash.size() != 32)
        return 0;
    auto lock = db_.lock();
    Statement st(db_, "DELETE FROM tokens WHERE token_hash = ?");
    st.bindBlob(1, hash);
    return st.run() ? db_.changes() : -1;
}

int Accounts::revokeInstallation(const std::string& channelId)
{
    // Drops braces and hyphens and lower-cases, e.g. "{AB-12}" gives "ab12". Stored uuids go
    // through the same form, so either spelling matches.
    auto channelForm = [](const std::string& uuid) {
        std::string out;
        for (unsigned char c : uuid)
            if (c != '{' && c != '}' && c != '-')
                out += static_cast<char>(std::tolower(c));
        return out;
    };
    const std::string wanted = channelForm(channelId);
    // An id made only of braces and hyphens reduces to empty and ends nothing.
    if (wanted.empty())
        return 0;
    Transaction tx(db_);
    std::vector<int64_t> ids;
    {
        // Matching is done here in C++, not in SQL, because stored spellings differ. Every token
        // with a uuid is read.
        Statement st(db_, "SELECT id, uuid FROM tokens WHERE uuid != ''");
        while (st.step())
            if (channelForm(st.text(1)) == wanted)
                ids.push_back(st.integer(0));
        if (!st.ok())
            return -1;
    }
    for (int64_t id : ids) {
        Statement del(db_, "DELETE FROM tokens WHERE id = ?");
        if (!del.bind(1, id).run())
            return -1;
    }
    // Returns the number of matching rows, or -1 if any step or the commit fails.
    return tx.commit() ? static_cast<int>(ids.size()) : -1;
}

bool Accounts::knownInstallation(const std::string& email, const std::string& uuid)
{
    if (uuid.empty())
        return false;
    auto lock = db_.lock();
    const std::string sql = "SELECT 1 FROM tokens t JOIN users u ON u.id = t.user_id WHERE " +
                            emailIs(db_, "u.email") + " AND t.uuid = ? AND t.last_used > ?";
    Statement st(db_, sql.c_str());
    // The uuid goes through deviceText, as in issueToken, so it matches the stored form.
    st.bind(1, emailKey(email)).bind(2, deviceText(uuid, kUuidBytes)).bind(3, liveSince());
    return st.step();
}

int Accounts::revokeAll()
{
    auto lock = db_.lock();
    Statement st(db_, "DELETE FROM tokens");
    return st.run() ? db_.changes() : -1;
}

std::vector<std::string> Accounts::tokenHashes(int64_t userId, int64_t exceptTokenId)
{
    auto lock = db_.lock();
    // exceptTokenId leaves one session out of the result; only live tokens are listed.
    Statement st(db_, "SELECT token_hash FROM tokens WHERE user_id = ? AND id != ?"
                      " AND last_used > ? ORDER BY id");
    st.bind(1, userId).bind(2, exceptTokenId).bind(3, liveSince());
    std::vector<std::string> out;
    while (st.step())
        out.push_back(crypto::toHex(st.text(0)));
    return out;
}

std::string Accounts::issueCode(int64_t userId)
{
    // Eight symbols from 32 give 32^8 = 2^40 possible codes. Only the SHA-256 of the code is
    // stored.
    const std::string code = crypto::randomText(8, kCodeAlphabet);
    const int64_t now = text::now();
    auto lock = db_.lock();
    Statement purge(db_, "DELETE FROM codes WHERE expires <= ?");
    // The purge's result is ignored, so a failed purge does not stop a new code being issued.
    purge.bind(1, now).run();
    Statement st(db_, "INSERT INTO codes(code_hash, user_id, expires) VALUES(?, ?, ?)");
    // A code issued at 1000 with the 600-second lifetime can be redeemed while now is before 1600.
    st.bindBlob(1, crypto::sha256(code)).bind(2, userId).bind(3, now + kCodeLifetime);
    return st.run() ? code : std::string();
}

std::string Accounts::formatCode(const std::string& code)
{
    // "ABCD2345" becomes "ABCD-2345"; codes of any other length are returned unchanged.
    return code.size() == 8 ? code.substr(0, 4) + "-" + code.substr(4) : code;
}

std::optional<User> Accounts::redeemCode(const std::string& typed)
{
    std::string code;
    // Spaces and hyphens are dropped and letters upper-cased: "abcd-2345" and "ABCD 2345" both
    // become "ABCD2345".
    for (unsigned char c : typed)
        if (c != ' ' && c != '-')
            code += static_cast<char>(std::toupper(c));
    if (code.size() != 8)
        return std::nullopt;
    const std::string hash = crypto::sha256(code);
    int64_t userId = 0;
    {
        auto lock = db_.lock();
        Statement st(db_, "SELECT user_id FROM codes WHERE code_hash = ? AND expires > ?");
        // expires > now: a code stops working at the exact second it expires.
        st.bindBlob(1, hash).bind(2, text::now());
        if (!st.step())
            return std::nullopt;
        userId = st.integer(0);
        Statement del(db_, "DELETE FROM codes WHERE code_hash = ?");
        del.bindBlob(1, hash);
        // Whoever deletes the row owns the code: it is used exactly once.
        if (!del.run() || db_.changes() != 1)
            return std::nullopt;
    }
    // The user is read after the lock is released. If the account is gone, this yields nullopt and
    // the code is already spent.
    return findById(userId);
}

bool Accounts::setClipboard(int64_t userId, const std::string& text)
{
    auto lock = db_.lock();
    Statement st(db_, "UPDATE users SET clipboard = ?, clipboard_time = ? WHERE id = ?");
    st.bind(1, text).bind(2, text::now()).bind(3, userId);
    // The result is only whether the statement ran. Unlike setQuota, an unknown user id still
    // gives true.
    return st.run();
}

std::string Accounts::clipboard(int64_t userId)
{
    auto lock = db_.lock();
    Statement st(db_, "SELECT clipboard FROM users WHERE id = ?");
    st.bind(1, userId);
    return st.step() ? st.text(0) : std::string();
}

int64_t Accounts::quota(int64_t userId)
{
    auto lock = db_.lock();
    Statement st(db_, "SELECT quota FROM users WHERE id = ?");
    st.bind(1, userId);
    // An unknown user reads as 0, which means no limit.
    return st.step() ? st.integer(0) : 0;
}

bool Accounts::setQuota(int64_t userId, int64_t bytes)
{
    auto lock = db_.lock();
    Statement st(db_, "UPDATE users SET quota = ? WHERE id = ?");
    st.bind(1, bytes).bind(2, userId);
    return st.run() && db_.changes() == 1;
}
