// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QDomDocument;
class QJsonDocument;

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

// The bounds of one uploader file: placeholders in all its texts, and the
// characters one placeholder fills in (longer is cut).
constexpr int maxPlaceholders = 100;
constexpr int maxExpansion = 64 * 1024;

struct ParsedAnswer;

struct Context {
    QString fileName;
    QByteArray response;
    QUrl responseUrl;
    QHash<QByteArray, QByteArray> headers; // lower-case names
    // The answer decoded and parsed at its first use, kept for the other
    // texts expanded with this context.
    mutable std::shared_ptr<ParsedAnswer> parsed;
};

// What in text cannot be used on side, one finding a line; empty when
// everything can.
QStringList problems(const QString& text, Side side);
// How many placeholders text holds (0 when it cannot be read).
int placeholderCount(const QString& text);
// text with its placeholders filled; a placeholder that finds nothing gives
// an empty text.
QString expand(const QString& text, const Context& context);

// The pieces of the answer the placeholders read (also for tests).
QString jsonPath(const QByteArray& document, const QString& path, bool* found = nullptr);
QString xmlPath(const QByteArray& document, const QString& path, bool* found = nullptr);
QString regexMatch(const QByteArray& text, const QString& pattern, const QString& group);
// The same over an answer already decoded or parsed.
QString jsonAt(const QJsonDocument& document, const QString& path, bool* found);
QString xmlAt(const QDomDocument& document, const QString& path, bool* found);
QString regexIn(const QString& text, const QString& pattern, const QString& group);

} // namespace UploaderSyntax
