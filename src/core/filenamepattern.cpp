// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/filenamepattern.h"

#include <QCoreApplication>

namespace {

// Looks the text up at run time under the "FileNamePattern" context; QT_TRANSLATE_NOOP at the call
// sites only marks the strings for extraction.
QString text(const char* source)
{
    return QCoreApplication::translate("FileNamePattern", source);
}

// Other_Control covers the C0 and C1 controls, and Other_Format covers invisible format characters
// such as direction marks, so neither can hide inside a name.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

} // namespace

FileNamePattern::FileNamePattern(const QString& pattern) : pattern(pattern) {}

bool FileNamePattern::hasCounter() const
{
    // A plain substring test, so "{n}" anywhere in the pattern counts, even inside other text.
    return pattern.contains(QLatin1String("{n}"));
}

QString FileNamePattern::problem() const
{
    // A pattern of only white space is refused here, before any expansion.
    if (pattern.trimmed().isEmpty())
        return text(QT_TRANSLATE_NOOP("FileNamePattern", "The file name pattern is empty."));
    // Only the pattern's own characters are checked here; the title's characters are cleaned
    // separately by safeTitle.
    for (const QChar c : pattern) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return text(QT_TRANSLATE_NOOP("FileNamePattern",
                                          "A file name pattern cannot contain / or \\."));
        if (isControl(c))
            return text(QT_TRANSLATE_NOOP(
                "FileNamePattern", "A file name pattern cannot contain control characters."));
    }
    // A title is there for the check: a pattern of {title} alone is fine.
    const QString sample =
        expand({QDateTime::currentDateTime(), QString(), QSize(1, 1)}, QStringLiteral("t"), 1)
            .trimmed();
    // The sample is trimmed first, so a pattern such as " . " gives "." and is refused.
    if (sample.isEmpty() || sample == QLatin1String(".") || sample == QLatin1String(".."))
        return text(
            QT_TRANSLATE_NOOP("FileNamePattern", "The file name pattern gives no usable name."));
    // The sample (title "t", counter 1) must fit in 245 UTF-8 bytes, which leaves 10 bytes below
    // maxNameBytes.
    if (sample.toUtf8().size() > maxNameBytes - 10)
        return text(QT_TRANSLATE_NOOP("FileNamePattern", "The file name pattern is too long."));
    return {};
}

QString FileNamePattern::safeTitle(const QString& title)
{
    QString cleaned;
    // simplified() turns each run of white space, newlines included, into one space and trims the
    // ends, so "a\n\tb" becomes "a b".
    for (const QChar c : title.simplified()) {
        // Each QChar is checked alone, so both halves of a surrogate pair pass unchanged.
        const bool bad = isControl(c) || QStringLiteral("/\\:*?\"<>|").contains(c);
        cleaned += bad ? QLatin1Char('_') : c;
    }
    // left() counts UTF-16 units, so the cut can split a surrogate pair; the next step drops a
    // lone high half.
    cleaned = cleaned.left(maxTitleLength);
    // A surrogate pair cut in two would be no character at all.
    if (!cleaned.isEmpty() && QChar(cleaned.back()).isHighSurrogate())
        cleaned.chop(1);
    // Trimmed again because the cut can leave a space at the end.
    cleaned = cleaned.trimmed();
    // No hidden files, no "." or "..".
    while (cleaned.startsWith(QLatin1Char('.')))
        cleaned.remove(0, 1);
    // The dot loop has turned "..hidden" into "hidden" and "..." into an empty title.
    return cleaned;
}

// One pass from left to right: a known %-letter uses two characters, and a known {field} uses
// everything up to its '}'. An unknown letter, a trailing '%', an unknown field such as "{x}" and
// an unclosed '{' are copied one character at a time. For example, "shot{n}%%" with n = 3 gives
// "shot3%".
QString FileNamePattern::expand(const Fields& fields, const QString& title, int n) const
{
    QString out;
    const QDateTime& t = fields.time;
    // Pads to two digits with zeros, so 7 becomes "07".
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar f = pattern.at(i + 1);
            QString v;
            switch (f.unicode()) {
            case 'Y':
                v = QStringLiteral("%1").arg(t.date().year(), 4, 10, QLatin1Char('0'));
                break;
            case 'm':
                v = two(t.date().month());
                break;
            case 'd':
                v = two(t.date().day());
                break;
            case 'H':
                v = two(t.time().hour());
                break;
            case 'M':
                v = two(t.time().minute());
                break;
            case 'S':
                v = two(t.time().second());
                break;
            case '%':
                v = QStringLiteral("%");
                break;
            default:
                break;
            }
            // A null v means the letter was not one of the cases; "%%" gives a non-null "%".
            if (!v.isNull()) {
                out += v;
                ++i;
                continue;
            }
        } else if (c == QLatin1Char('{')) {
            // end is -1 when no '}' follows; the field is then an empty reference that matches no
            // name.
            const int end = pattern.indexOf(QLatin1Char('}'), i);
            const QStringRef field = end > i ? pattern.midRef(i + 1, end - i - 1) : QStringRef();
            QString v;
            // An empty but non-null title still replaces "{title}" with nothing instead of leaving
            // the braces in place.
            if (field == QLatin1String("title"))
                v = title.isNull() ? QStringLiteral("") : title;
            else if (field == QLatin1String("w"))
                v = QString::number(fields.size.width());
            else if (field == QLatin1String("h"))
                v = QString::number(fields.size.height());
            else if (field == QLatin1String("n"))
                v = QString::number(n);
            if (!v.isNull()) {
                out += v;
                i = end;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString FileNamePattern::name(const Fields& fields, const QString& suffix, int n) const
{
    // An invalid pattern gives no name for any fields.
    if (!problem().isEmpty())
        return {};
    const QString ending = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    QString title = safeTitle(fields.title);
    QString stem = expand(fields, title, n);
    // A long title is cut further until the whole name fits.
    while ((stem + ending).toUtf8().size() > maxNameBytes && !title.isEmpty()) {
        // A low surrogate at the end is the second half of a pair, so both units go.
        title.chop(title.size() > 1 && QChar(title.back()).isLowSurrogate() ? 2 : 1);
        stem = expand(fields, title, n);
    }
    stem = stem.trimmed();
    // Even with no title left, the rest of the pattern can still be too long, or it can trim down
    // to nothing or to a dot name.
    if (stem.isEmpty() || stem == QLatin1String(".") || stem == QLatin1String("..") ||
        (stem + ending).toUtf8().size() > maxNameBytes)
        return {};
    return stem + ending;
}

QString FileNamePattern::firstFree(const Fields& fields, const QString& suffix, const Taken& taken,
                                   int limit, bool lastWhenTaken) const
{
    // Without {n} every counter gives the same name, so there is only one try; a limit below 1
    // still gives one try.
    const int last = hasCounter() ? qMax(1, limit) : 1;
    QString candidate;
    for (int n = 1; n <= last; ++n) {
        candidate = name(fields, suffix, n);
        // Once a counter gives no valid name, the search stops instead of trying the remaining
        // counters.
        if (candidate.isEmpty())
            return {};
        if (!taken(candidate))
            return candidate;
    }
    // candidate still holds the name for the last counter tried.
    return lastWhenTaken ? candidate : QString();
}
