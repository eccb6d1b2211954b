// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

class QPushButton;
class QWidget;

// The look shared by the cards of the files and history windows.
namespace FileCard {

// The cards' style sheet, set once on the list instead of on each of the
// thousands of widgets (which costs more than the rest of building the
// list): a card (a plain QFrame) and everything in it get a rounded grey
// border, its labels none, its buttons their own.
const char* listStyle();
// A flat card button with a small icon, as wide as its text needs.
QPushButton* button(const QIcon& icon, QWidget* parent);
// name cut to limit characters followed by "...", never inside a character
// made of two UTF-16 units.
QString cut(const QString& name, int limit);

} // namespace FileCard
