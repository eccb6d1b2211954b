// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The tray's message balloon as the user sees it (Qt draws it itself on an
// XEmbed tray such as trayer).
namespace TrayBalloon {
// The visible balloon, null when none shows.
QWidget* shown();
// The texts of its labels (title first); empty when none shows.
QStringList texts();
// A balloon titled "Zorvane" shows text.
bool shows(const QString& text);
} // namespace TrayBalloon
