// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/nullcursorsource.h"

#include <QCursor>

// Fills only the position; everything else in the snapshot stays default-constructed.
CursorSource::Snapshot NullCursorSource::current()
{
    Snapshot s;
    s.position = QCursor::pos();
    return s;
}
