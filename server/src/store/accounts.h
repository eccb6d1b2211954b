// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Database;

struct User {
    int64_t id = 0;
    std::string email;
    std::string name;
    int64_t created = 0;
    bool admin = false;    // read by list() and findById()
    bool disabled = false; // read by list()
};

struct Session {
    User user;
    int64_t tokenId = 0;
};

struct UserSummary {
    User user;
    int64_t devices = 0;
    int64_t files = 0;
    int64_t bytes = 0;
};

// Users, their sign-in tokens and one-time codes. Passwords arrive as the
// client's digest (see clientSecret) and are kept only as Argon2id hashes;
// tokens and codes are kept only as SHA-256 hashes.
class Accounts {
public:
    explicit Accounts(Database& db) : db_(db) {}

    // A session ends when it has not been used for idleSeconds; a user has
    // at most maxPerUser sessions, a new one ends the least recently used.
    void setSessionLimits(int64_t idleSeconds, int maxPerUser);

    // The digest the app sends as "pass": lower-case hex MD5 of e-mail,
    // salt and password, concatenated as typed.
    static std::string clientSecret(const std::string& email, const std::string& password);
    static bool validEmail(const std::string& email);
    // What an e-mail address is matched by, on either database (and counted
    // by, when sign-ins are throttled): ASCII letters lower-cased, every other
    // character as it is.
    static std::string emailKey(const std::string& email);

    // Returns the new user's id, or 0 with error set.
    int64_t addUser(const std::string& email, const std::string& password, const std::string& name,
                    std::string& error);
    std::optional<User> findByEmail(const std::string& email);
    std::optional<User> findById(int64_t id);
    bool removeUser(int64_t id);
    std::vector<UserSummary> list();
    // The most bytes a user's files may take; 0: no limit.
    int64_t quota(int64_t userId);
    bool setQuota(int64_t userId, int64_t bytes);

    // Checks the client digest; slow on purpose (Argon2id), also for unknown
    // e-mails. Only a few checks run or wait at once: busy is set when this
    // one was turned away.
    std::optional<User> verifyLogin(const std::string& email, const std::string& clientDigest,
                                    bool* busy = nullptr);
    std::optional<User> verifyPassword(const std::string& email, const std::string& password,
                                       bool* busy = nullptr);

    // A new 256-bit token (64 hex digits) for one device; a previous token of
    // the same user and installation id is revoked, and so are the oldest
    // sessions beyond the cap (their hex hashes go to ended). Empty when the
    // token could not be stored.
    std::string issueToken(int64_t userId, const std::string& uuid, const std::string& os,
                           const std::string& hostname, const std::string& ver,
                           std::vector<std::string>* ended = nullptr);
    // userIdParam, when not empty, must name the token's user.
    std::optional<Session> authenticate(const std::string& token, const std::string& userIdParam);
    // The sign-in of a request from its "token" and "user_id" values; an
    // empty token or "0" means signed out. attempted tells whether a token
    // was given at all.
    std::optional<Session> signedIn(const std::multimap<std::string, std::string>& query,
                                    bool* attempted = nullptr);
    bool revokeToken(int64_t tokenId);
    // Ends every session of a user; the number ended, or -1 on failure.
    int revokeUser(int64_t userId);
    // Ends the session whose token has this hex SHA-256; the number ended.
    int revokeTokenHash(const std::string& tokenHashHex);
    // Ends the sessions of one installation, named as on the push channel
    // (its id without braces and hyphens, any case); the number ended.
    int revokeInstallation(const std::string& channelId);
    // Ends every session of every user; the number ended.
    int revokeAll();
    // Whether this installation id holds a session of the account.
    bool knownInstallation(const std::string& email, const std::string& uuid);
    // Hex SHA-256 of each of the user's live tokens (their push channel keys).
    std::vector<std::string> tokenHashes(int64_t userId, int64_t exceptTokenId = 0);

    // Administrators, disabled accounts and the server's settings
    // (accountadmin.cpp).
    bool setAdmin(int64_t userId, bool admin);
    // A disabled account cannot sign in; its sessions, codes and upload key
    // end at once (the hex hashes of the sessions go to ended).
    bool setDisabled(int64_t userId, bool disabled, std::vector<std::string>* ended = nullptr);
    bool registrationOpen();
    bool setRegistrationOpen(bool open);
    // A new password; the other sessions than keepTokenId end (their hex
    // hashes go to ended).
    bool setPassword(int64_t userId, const std::string& password, int64_t keepTokenId,
                     std::vector<std::string>* ended = nullptr);
    struct Device {
        int64_t tokenId = 0;
        std::string os;
        std::string hostname;
        std::string ver;
        int64_t lastUsed = 0;
    };
    // The user's live sessions, the most recently used first.
    std::vector<Device> devices(int64_t userId);
    // Ends one session of the user; its token's hex hash, or empty when the
    // user has no such session.
    std::string revokeDevice(int64_t userId, int64_t tokenId);

    // A short-lived, single-use code shown by the sign-in pages.
    std::string issueCode(int64_t userId);
    std::optional<User> redeemCode(const std::string& code);
    static std::string formatCode(const std::string& code);

    bool setClipboard(int64_t userId, const std::string& text);
    std::string clipboard(int64_t userId);

    static constexpr int kCodeLifetime = 600;
    static constexpr int64_t kDefaultSessionIdle = 30 * 86400;
    static constexpr int kDefaultSessionsPerUser = 20;

private:
    std::optional<User> verifySecret(const std::string& email, const std::string& secret,
                                     bool* busy);

    int64_t liveSince() const;

    Database& db_;
    int64_t sessionIdle_ = kDefaultSessionIdle;
    int sessionsPerUser_ = kDefaultSessionsPerUser;
};
