// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Database;

// Published app versions: <data>/updates/<os>/update.zip and update.json,
// signed with Ed25519 over signedMessage().
namespace updates {

struct Release {
    std::string os;
    int64_t version = 0;
    bool silent = false;
    std::string sha256;
    int64_t size = 0;
    std::string notes;
    int64_t published = 0;
};

bool validOs(const std::string& os);
// os + "\n" + version + "\n" + sha256 (lower-case hex of update.zip), UTF-8,
// no trailing newline.
std::string signedMessage(const std::string& os, const std::string& version,
                          const std::string& sha256Hex);

// Writes base + ".key" (PKCS#8 PEM, mode 0600) and base + ".pub" (PEM).
bool keygen(const std::string& base, bool force, std::string& publicBase64, std::string& error);

bool publish(Database& db, const std::string& dataDir, const std::string& os,
             const std::string& version, const std::string& zipPath, const std::string& keyPath,
             bool silent, const std::string& notes, std::string& manifest, std::string& error);

std::vector<Release> latestPerOs(Database& db);
std::optional<Release> findVersion(Database& db, int64_t version);

} // namespace updates
