// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/transaction.h"

#include "store/database.h"

Transaction::Transaction(Database& db) : db_(db), lock_(db.lock())
{
    begun_ = db_.begin();
}

Transaction::~Transaction()
{
    // A failed COMMIT may leave the transaction open; ROLLBACK ends it.
    if (begun_ && !done_ && db_.inTransaction())
        db_.exec("ROLLBACK");
}

bool Transaction::commit()
{
    if (!begun_ || done_)
        return false;
    done_ = db_.commit();
    return done_;
}
