// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/database.h"

// One write transaction: begun at construction (holding the database lock),
// rolled back at destruction unless commit() succeeded. A full disk or any
// other failure of the commit leaves nothing half-written.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether the transaction could be begun at all.
    bool begun() const { return begun_; }
    // True only when everything since the start is stored.
    bool commit();

private:
    Database& db_;
    Database::Hold lock_;
    bool begun_ = false;
    bool done_ = false;
};
