// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

// The placeholders of an uploader file's texts: "{name}" or
// "{name:argument|argument}", with "\{", "\}", "\|" and "\\" for the
// characters themselves. Request texts (address, parameters, headers, form
// fields) know filename, random and base64; the texts read from the answer
// (URL, ThumbnailURL, DeletionURL, ErrorMessage) know also response,
// responseurl, header, json, xml and regex.
namespace UploaderSyntax {

enum class Side { Request, Response };

// Deeper XML answers, and answers that declare entities, read as nothing.
constexpr int maxXmlDepth = 256;

struct Context {
    QString fileName;
    QByteArray response;
    QUrl responseUrl;
    QHash<QByteArray, QByteArray> headers; // lower-case names
};

// What in text cannot be used on side, one finding a line; empty when
// everything can.
QStringList problems(const QString& text, Side side);
// text with its placeholders filled; a placeholder that finds nothing gives
// an empty text.
QString expand(const QString& text, const Context& context);

// The pieces of the answer the placeholders read (also for tests).
QString jsonPath(const QByteArray& document, const QString& path, bool* found = nullptr);
QString xmlPath(const QByteArray& document, const QString& path, bool* found = nullptr);
QString regexMatch(const QByteArray& text, const QString& pattern, const QString& group);

} // namespace UploaderSyntax
