// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Database;

// Upload keys: one per user, for uploads from other programs through the
// uploader file the account page hands out. A key is "zuk_" and 64 hex
// digits; only its SHA-256 is kept. A new key replaces the user's old one.
class UploadKeys {
public:
    explicit UploadKeys(Database& db) : db_(db) {}

    // A new key for the user (the old one stops working); empty on failure.
    std::string issue(int64_t userId);
    // The user's key stops working; false when there was none.
    bool revoke(int64_t userId);
    // The user a key belongs to.
    std::optional<int64_t> userOf(const std::string& key);

    static constexpr const char* kPrefix = "zuk_";

private:
    Database& db_;
};
