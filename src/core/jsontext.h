// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonDocument>

// JSON text from outside the program (answers, files, other processes) read
// into Qt's JSON types. Qt 5.15's own parser loses the memory of an object
// or array whose key comes again later in the same object, so every such
// text is read here instead. A repeated key keeps its last value, as Qt
// does; nesting deeper than maxDepth, invalid UTF-8 and anything that is
// not one JSON value with only white space around it give a null document.
namespace JsonText {
constexpr int maxDepth = 512;
// On refusal, error (if given) says why and offset where, in bytes.
QJsonDocument parse(const QByteArray& text, QString* error = nullptr, qint64* offset = nullptr);
} // namespace JsonText
