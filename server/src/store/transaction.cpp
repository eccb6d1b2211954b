// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/transaction.h"

#include "store/database.h"

#include <sqlite3.h>

Transaction::Transaction(Database& db) : db_(db), lock_(db.lock())
{
    begun_ = db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    // A failed COMMIT may leave the transaction open; ROLLBACK ends it.
    if (begun_ && !done_ && !sqlite3_get_autocommit(db_.handle()))
        db_.exec("ROLLBACK");
}

bool Transaction::commit()
{
    if (!begun_ || done_)
        return false;
    done_ = db_.exec("COMMIT");
    return done_;
}
