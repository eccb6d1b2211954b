// SPDX-License-Identifier: GPL-3.0-or-later
#include "uploaders/uploadersyntax.h"

#include "core/jsontext.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace UploaderSyntax {

// The answer as the placeholders read it, decoded and parsed once for all
// the texts of one upload.
struct ParsedAnswer {
    // The answer read, shared with the context: a new answer given to the
    // context no longer shares it, and is read afresh.
    QByteArray source;
    // Each one is filled on first use by answerText, answerJson or answerXml, and reused by later
    // placeholders on the same answer.
    std::optional<QString> text;
    std::optional<QJsonDocument> json;
    std::optional<QDomDocument> xml; // null when it cannot be read
};

namespace {

// Uses the translation context "UploaderSyntax".
QString tr(const char* text)
{
    return QCoreApplication::translate("UploaderSyntax", text);
}

// One stretch of a text: either literal text, or a placeholder written as {name} or
// {name:arg|arg}.
struct Piece {
    bool placeholder = false;
    QString text;     // the literal text, or the placeholder's name
    QStringList args; // the placeholder's arguments
    QString source;   // the placeholder as written
};

// Only these characters can be escaped. A backslash before any other character stays in the text
// along with it, so "\n" stays two characters.
bool isEscapable(QChar c)
{
    return c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('|') ||
           c == QLatin1Char('\\');
}

// Splits text into literals and placeholders; error names what cannot be
// read (an open "{" or a "{" inside a placeholder).
QVector<Piece> split(const QString& text, QString* error)
{
    // For example "a{json:x.y|z}b" gives the literal "a", the placeholder json with arguments x.y
    // and z, and the literal "b". Only the first ":" separates the name; a "|" before it belongs
    // to the name.
    QVector<Piece> pieces;
    QString literal;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size() && isEscapable(text.at(i + 1))) {
            literal += text.at(++i);
            continue;
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        Piece p;
        p.placeholder = true;
        QString current;
        bool named = false;
        bool closed = false;
        const int start = i;
        for (++i; i < text.size(); ++i) {
            const QChar d = text.at(i);
            if (d == QLatin1Char('\\') && i + 1 < text.size() && isEscapable(text.at(i + 1))) {
                current += text.at(++i);
            } else if (d == QLatin1Char('{')) {
                if (error)
                    *error = tr("a placeholder inside another one (%1) is not supported")
                                 .arg(text.mid(start));
                return {};
            } else if (d == QLatin1Char('}')) {
                closed = true;
                break;
            } else if (!named && d == QLatin1Char(':')) {
                p.text = current;
                current.clear();
                named = true;
            } else if (named && d == QLatin1Char('|')) {
                p.args.append(current);
                current.clear();
            } else {
                current += d;
            }
        }
        // With no closing brace, no pieces are returned. expand then yields an empty text and
        // placeholderCount yields 0, while problems reports the reason.
        if (!closed) {
            if (error)
                *error = tr("\"{\" without its \"}\" in %1").arg(text);
            return {};
        }
        // Once a ":" was seen there is always at least one argument: "{random:}" has a single
        // empty one.
        if (named)
            p.args.append(current);
        else
            p.text = current;
        // The placeholder as written, braces included, is used in messages.
        p.source = text.mid(start, i - start + 1);
        if (!literal.isEmpty())
            pieces.append({false, literal, {}, {}});
        literal.clear();
        pieces.append(p);
    }
    if (!literal.isEmpty())
        pieces.append({false, literal, {}, {}});
    return pieces;
}

// Request texts may use only requestNames; response texts may use both lists.
const QStringList requestNames = {"filename", "random", "base64"};
const QStringList responseNames = {"response", "responseurl", "header", "json", "xml", "regex"};

// Returns the first problem found for the placeholder, or an empty text.
QString problemOf(const Piece& p, Side side)
{
    const QString name = p.text;
    if (!requestNames.contains(name) && !responseNames.contains(name)) {
        // These names need text typed or chosen by a person, which an upload does not have.
        if (name == QLatin1String("input") || name == QLatin1String("select") ||
            name == QLatin1String("prompt") || name == QLatin1String("outputurl"))
            return tr("%1 asks for text that an image or file upload does not have").arg(p.source);
        return tr("%1 is not a known placeholder").arg(p.source);
    }
    if (side == Side::Request && responseNames.contains(name))
        return tr("%1 reads the answer and cannot be sent").arg(p.source);
    const int count = p.args.size();
    // {json:a|b} fails this test, and so does {json} with no colon, since it has no arguments;
    // {json:} has one empty argument and passes.
    const bool needsOne = name == QLatin1String("header") || name == QLatin1String("json") ||
                          name == QLatin1String("xml") || name == QLatin1String("base64");
    if (needsOne && count != 1)
        return tr("%1 needs exactly one argument").arg(p.source);
    if (name == QLatin1String("random") && count < 1)
        return tr("%1 needs at least one choice").arg(p.source);
    if ((name == QLatin1String("response") || name == QLatin1String("responseurl") ||
         name == QLatin1String("filename")) &&
        count > 0)
        return tr("%1 takes no argument").arg(p.source);
    if (name == QLatin1String("regex")) {
        if (count < 1 || count > 2)
            return tr("%1 needs a pattern and at most a group").arg(p.source);
        // The pattern is compiled here, so an invalid one is refused at import rather than
        // silently matching nothing at upload.
        const QRegularExpression re(p.args.at(0));
        if (!re.isValid())
            return tr("%1: %2").arg(p.source, re.errorString());
    }
    return {};
}

// Null and undefined values give an empty text. Arrays and objects give compact JSON.
QString jsonText(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole numbers print without a fraction (42.0 gives "42"); others use 17 significant
        // digits (0.1 gives "0.10000000000000001").
        if (d == qint64(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

// An answer that the DOM may read: well-formed, nested at most
// maxXmlDepth deep (Qt's DOM reader recurses per level and runs out of
// stack on deep nesting) and declaring no entities, so no reference
// expands (one entity used many times can grow to gigabytes).
bool isPlainXml(const QByteArray& document)
{
    // A streaming pass checks depth and entities before any DOM parse is tried.
    QXmlStreamReader reader(document);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxXmlDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty() ||
                reader.text().contains(QLatin1String("<!ENTITY")))
                return false;
            break;
        default:
            break;
        }
    }
    // A document that is not well-formed is refused too.
    return !reader.hasError();
}

// The cache is reused while the response shares the cached bytes' data pointer and size. Any other
// response gets a fresh ParsedAnswer, so stale parses are never read.
ParsedAnswer& parsed(const Context& c)
{
    if (!c.parsed || c.parsed->source.constData() != c.response.constData() ||
        c.parsed->source.size() != c.response.size()) {
        c.parsed = std::make_shared<ParsedAnswer>();
        c.parsed->source = c.response;
    }
    return *c.parsed;
}
const QString& answerText(const Context& c)
{
    ParsedAnswer& a = parsed(c);
    if (!a.text)
        a.text = QString::fromUtf8(c.response);
    return *a.text;
}
const QJsonDocument& answerJson(const Context& c)
{
    ParsedAnswer& a = parsed(c);
    if (!a.json)
        a.json = JsonText::parse(c.response);
    return *a.json;
}
const QDomDocument& answerXml(const Context& c)
{
    ParsedAnswer& a = parsed(c);
    // A refused or unreadable answer is cached as a null document, so xmlAt returns empty without
    // parsing again.
    if (!a.xml) {
        QDomDocument doc;
        if (!isPlainXml(c.response) || !doc.setContent(c.response))
            doc = QDomDocument();
        a.xml = doc;
    }
    return *a.xml;
}

QString fillUncapped(const Piece& p, const Context& c)
{
    const QString& name = p.text;
    const QString arg = p.args.value(0);
    if (name == QLatin1String("filename"))
        return c.fileName;
    if (name == QLatin1String("random"))
        return p.args.at(int(QRandomGenerator::global()->bounded(quint32(p.args.size()))));
    if (name == QLatin1String("base64"))
        return QString::fromLatin1(arg.toUtf8().toBase64());
    if (name == QLatin1String("response"))
        return answerText(c);
    if (name == QLatin1String("responseurl"))
        return c.responseUrl.toString();
    // The lookup key is lower-cased to match the lower-case keys UploaderRequest::read stores.
    if (name == QLatin1String("header"))
        return QString::fromUtf8(c.headers.value(arg.toLatin1().toLower()));
    if (name == QLatin1String("json"))
        return jsonAt(answerJson(c), arg, nullptr);
    if (name == QLatin1String("xml"))
        return xmlAt(answerXml(c), arg, nullptr);
    if (name == QLatin1String("regex"))
        return regexIn(answerText(c), arg, p.args.value(1));
    return {};
}

QString fill(const Piece& p, const Context& c)
{
    // Each placeholder's result is cut to maxExpansion characters, so a huge answer in {response}
    // cannot grow the text without bound.
    QString out = fillUncapped(p, c);
    if (out.size() > maxExpansion)
        out.truncate(maxExpansion);
    return out;
}

} // namespace

// Also flags the older $…$ syntax. If the text cannot be split, the split error is the last
// problem and no placeholder is checked.
QStringList problems(const QString& text, Side side)
{
    QStringList found;
    // Matches forms like "$json:url$" or "$response$".
    static const QRegularExpression older(
        QStringLiteral("\\$(json|xml|regex|response|responseurl|header|random|filename)[:$]"));
    if (older.match(text).hasMatch())
        found << tr("the older $…$ placeholders in %1 are not supported").arg(text);
    QString error;
    const QVector<Piece> pieces = split(text, &error);
    if (!error.isEmpty())
        return found << error;
    for (const Piece& p : pieces) {
        if (!p.placeholder)
            continue;
        const QString problem = problemOf(p, side);
        if (!problem.isEmpty())
            found << problem;
    }
    return found;
}

int placeholderCount(const QString& text)
{
    const QVector<Piece> pieces = split(text, nullptr);
    return int(std::count_if(pieces.cbegin(), pieces.cend(),
                             [](const Piece& p) { return p.placeholder; }));
}

// Text that cannot be split expands to an empty text.
QString expand(const QString& text, const Context& context)
{
    QString out;
    for (const Piece& p : split(text, nullptr))
        out += p.placeholder ? fill(p, context) : p.text;
    return out;
}

QString jsonPath(const QByteArray& document, const QString& path, bool* found)
{
    return jsonAt(JsonText::parse(document), path, found);
}

// Walks from the root: "data.files[0].url" on {"data":{"files":[{"url":"u"}]}} gives "u". A
// missing key, a wrong type or an index out of range gives empty with found false; an empty path
// gives the whole document as compact JSON.
QString jsonAt(const QJsonDocument& doc, const QString& path, bool* found)
{
    if (found)
        *found = false;
    if (doc.isNull())
        return {};
    QJsonValue v = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    QString rest = path;
    if (rest.startsWith(QLatin1Char('$')))
        rest.remove(0, 1);
    // "a.b[0].c", "[1].url": names between dots, indexes in brackets.
    static const QRegularExpression step(QStringLiteral("\\.?([^.\\[\\]]+)|\\[(\\d+)\\]"));
    int at = 0;
    while (at < rest.size()) {
        // Anchored at the current offset, so a character no step can start with, such as a stray
        // "]", ends the walk with an empty result.
        const QRegularExpressionMatch m = step.match(rest, at, QRegularExpression::NormalMatch,
                                                     QRegularExpression::AnchoredMatchOption);
        if (!m.hasMatch())
            return {};
        if (!m.captured(1).isNull()) {
            if (!v.isObject() || !v.toObject().contains(m.captured(1)))
                return {};
            v = v.toObject().value(m.captured(1));
        } else {
            const int index = m.captured(2).toInt();
            if (!v.isArray() || index >= v.toArray().size())
                return {};
            v = v.toArray().at(index);
        }
        at = m.capturedEnd();
    }
    if (found)
        *found = !v.isNull() && !v.isUndefined();
    return jsonText(v);
}

QString xmlPath(const QByteArray& document, const QString& path, bool* found)
{
    QDomDocument doc;
    if (!isPlainXml(document) || !doc.setContent(document))
        doc = QDomDocument();
    return xmlAt(doc, path, found);
}

// For example "/root/item[2]/@id": the "/text()" and "/@name" endings are taken off first. The
// first step must name the document element, unless the path starts with "//".
QString xmlAt(const QDomDocument& doc, const QString& path, bool* found)
{
    if (found)
        *found = false;
    if (doc.isNull())
        return {};
    // "/a/b[2]/c", "//c" (the first c anywhere), ending in "/@name" or
    // "/text()" if wanted; positions count from 1.
    QString rest = path;
    QDomElement current;
    QString attribute;
    if (rest.endsWith(QLatin1String("/text()")))
        rest.chop(7);
    const int at = rest.lastIndexOf(QLatin1String("/@"));
    if (at >= 0) {
        attribute = rest.mid(at + 2);
        rest = rest.left(at);
    }
    static const QRegularExpression step(QStringLiteral("^([^\\[\\]]+)(?:\\[(\\d+)\\])?$"));
    const bool anywhere = rest.startsWith(QLatin1String("//"));
    const QStringList steps = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < steps.size(); ++i) {
        const QRegularExpressionMatch m = step.match(steps.at(i));
        if (!m.hasMatch())
            return {};
        const QString name = m.captured(1);
        int position = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        QDomElement next;
        if (i == 0 && anywhere) {
            // For "//", the first step takes the n-th element of that name anywhere, in document
            // order.
            const QDomNodeList all = doc.elementsByTagName(name);
            if (position >= 1 && position <= all.size())
                next = all.at(position - 1).toElement();
        } else if (i == 0) {
            // The document element has no siblings, so only position 1 can match it.
            if (doc.documentElement().tagName() == name && position == 1)
                next = doc.documentElement();
        } else {
            for (QDomElement e = current.firstChildElement(name); !e.isNull();
                 e = e.nextSiblingElement(name)) {
                // Counts down through same-named child elements; "[0]" never reaches zero and so
                // never matches.
                if (--position == 0) {
                    next = e;
                    break;
                }
            }
        }
        if (next.isNull())
            return {};
        current = next;
    }
    // A path with no steps, such as "" or "/", leaves current null and gives empty.
    if (current.isNull())
        return {};
    if (!attribute.isEmpty()) {
        if (!current.hasAttribute(attribute))
            return {};
        if (found)
            *found = true;
        return current.attribute(attribute);
    }
    if (found)
        *found = true;
    // text() joins the text of all descendants, not only the element's own text.
    return current.text();
}

QString regexMatch(const QByteArray& text, const QString& pattern, const QString& group)
{
    return regexIn(QString::fromUtf8(text), pattern, group);
}

// An empty group gives the whole match; a number gives that numbered group; anything else is a
// named group. Pattern "id=(\d+)" with group "1" on "id=42" gives "42". No match gives empty.
QString regexIn(const QString& text, const QString& pattern, const QString& group)
{
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    if (!m.hasMatch())
        return {};
    bool isNumber = false;
    const int index = group.toInt(&isNumber);
    if (group.isEmpty())
        return m.captured(0);
    return isNumber ? m.captured(index) : m.captured(group);
}

} // namespace UploaderSyntax
