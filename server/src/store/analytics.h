// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

class Database;

// Stores the app's usage hits (form bodies in the measurement-protocol style)
// and summarises them for the operator.
class Analytics {
public:
    explicit Analytics(Database& db) : db_(db) {}

    bool record(const std::string& remote, const std::string& body);
    std::string summary();
    std::string last(int count);

private:
    Database& db_;
};
