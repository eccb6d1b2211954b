// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// GNOME asks once, through the desktop portal, whether programs may take
// screenshots ("Allow Applications to Take Screenshots?"), without naming the
// program that asks, and keeps the answer in the portal's permission store
// (table "screenshot", under the empty application id of programs outside a
// sandbox). After a "Deny" every screenshot is refused at once, with no
// question and no reason.
namespace ScreenshotPermission {

enum class Answer { Allowed, Denied, NotAsked, Unknown };

// The desktop asks its question (GNOME).
bool desktopAsks();
// The stored answer; Unknown where no permission store answers.
Answer stored();
// Drops a stored answer, so that the next screenshot asks again.
bool forget();

// Prepares a screenshot the user asked for, where the desktop asks: a
// stored "Deny" is dropped (the user wants this picture, so the desktop
// asks again instead of refusing in silence), and when the question will
// come a notice says who asks and what to answer. Returns whether the
// question will come.
bool prepare();
// Why a refused screenshot was refused, where the desktop's question is
// the reason (its answer is now "Deny"); empty otherwise.
QString refusalText();

} // namespace ScreenshotPermission
