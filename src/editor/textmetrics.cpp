// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/textmetrics.h"

#include "editor/drawobject.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

struct FontEntry {
    explicit FontEntry(const QFont& f) : font(f), metrics(f) {}
    QFont font;
    QFontMetrics metrics;
};

// Builds the font and its metrics for each size on first use and keeps them in a static map.
// Entries are never removed, so the references the accessors return stay valid.
const FontEntry& entry(int size)
{
    static std::unordered_map<int, std::unique_ptr<FontEntry>> cache;
    auto it = cache.find(size);
    if (it == cache.end()) {
        QFont f(QStringLiteral("monospace"));
        // Size 4 gives a 20-pixel font; sizes below 1 are clamped to 1 pixel.
        f.setPixelSize(std::max(1, 5 * size));
        f.setWeight(75);
        f.setStyleStrategy(QFont::PreferAntialias);
        it = cache.emplace(size, std::make_unique<FontEntry>(f)).first;
    }
    return *it->second;
}

} // namespace

const QFont& TextMetrics::font(int size)
{
    return entry(size).font;
}

const QFontMetrics& TextMetrics::metrics(int size)
{
    return entry(size).metrics;
}

int TextMetrics::lineHeight(int size)
{
    return metrics(size).height();
}

int TextMetrics::widestLine(const QString& text, int size)
{
    const QFontMetrics& fm = metrics(size);
    int widest = 0;
    // Splitting keeps empty parts, so in "ab\n" the second line has width 0.
    for (const QStringRef& line : text.splitRef(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line.toString()));
    return widest;
}

void TextMetrics::measure(DrawObject& r)
{
    r.width = widestLine(r.text, r.size);
    // The height uses lineCount, so a trailing newline adds a full line of height. measure must
    // run again after any change to the text or size.
    r.height = lineCount(r.text) * lineHeight(r.size);
    r.x2 = r.x1 + r.width;
    r.y2 = r.y1 + r.height;
}
