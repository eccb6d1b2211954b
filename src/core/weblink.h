// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// A link the program may hand to the desktop's browser: http or https with
// a host, read strictly. Text from outside (a code in a picture, an upload
// answer) that is anything else gives an invalid URL and is not opened.
namespace WebLink {
QUrl parse(const QString& text);
} // namespace WebLink
