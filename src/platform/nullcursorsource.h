// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cursorsource.h"

// No cursor image: only the pointer position the toolkit knows.
class NullCursorSource : public CursorSource {
public:
    Snapshot current() override;
};
