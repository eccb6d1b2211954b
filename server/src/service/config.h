// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Settings of one `serve` run.
struct Config {
    std::string host = "127.0.0.1";
    int port = 8765;
    std::string dataDir;
    // A postgresql:// address; empty: the SQLite file in dataDir.
    std::string database;
    // Connections to PostgreSQL the request threads share.
    int databaseConnections = 8;
    std::string publicUrl; // ends with '/'; derived from the listen address when empty
    int threads = 512;
    int pollTimeoutSeconds = 25;
    int64_t maxUploadBytes = 104857600;
    // A session unused for this long ends; a user keeps at most this many.
    int64_t sessionIdleSeconds = 30 * 86400;
    int sessionsPerUser = 20;
    // How often files whose time is up are removed.
    int sweepSeconds = 60;
    // Off (--no-analytics): usage hits are answered and forgotten.
    bool collectAnalytics = true;
};
