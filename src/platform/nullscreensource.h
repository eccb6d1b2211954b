// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screensource.h"

// No direct access: the toolkit's grab is used.
class NullScreenSource : public ScreenSource {
public:
    QImage grab(const QRect&) override { return {}; }
};
