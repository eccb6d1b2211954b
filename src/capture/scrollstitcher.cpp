// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/scrollstitcher.h"

#include <QHash>
#include <cstdlib>
#include <cstring>

namespace {

// A scroll bar's thumb moves with the content: where whole rows find no
// shift, they are compared again without this many columns at the right.
constexpr int scrollBarBand = 24;
// A shift is trusted only when this many rows (or the whole rest of the
// view, when shorter) agree.
constexpr int minimumOverlap = 8;

} // namespace

ScrollStitcher::ScrollStitcher(int maxHeight) : maxHeight(maxHeight) {}

ScrollStitcher::~ScrollStitcher()
{
    std::free(block);
}

ScrollStitcher::Hashes ScrollStitcher::rowHashes(const QImage& frame, int skipRight)
{
    Hashes hashes(frame.height());
    const int bytes = (frame.width() - skipRight) * 4;
    for (int y = 0; y < frame.height(); ++y)
        hashes[y] = qHashBits(frame.constScanLine(y), size_t(bytes));
    return hashes;
}

bool ScrollStitcher::rowsEqual(const QImage& a, int rowA, const QImage& b, int rowB,
                               int skipRight) const
{
    return std::memcmp(a.constScanLine(rowA), b.constScanLine(rowB),
                       size_t((a.width() - skipRight) * 4)) == 0;
}

int ScrollStitcher::findShift(const QImage& frame, const Hashes& hashes, int top, int bottom,
                              int skipRight) const
{
    // The rows between the fixed parts moved up by d: frame row r shows
    // what the previous frame had at r + d.
    const Hashes before = skipRight ? rowHashes(previous, skipRight) : previousHashes;
    const int band = frame.height() - top - bottom;
    QVector<int> found;
    for (int d = 1; d < band; ++d) {
        const int overlap = band - d;
        if (overlap < std::min(minimumOverlap, band / 2))
            break;
        bool same = true;
        for (int r = top; same && r < top + overlap; ++r)
            same = hashes[r] == before[r + d] && rowsEqual(frame, r, previous, r + d, skipRight);
        if (same)
            found << d;
    }
    if (found.isEmpty())
        return 0;
    // Content that repeats itself (empty lines, a pattern) agrees at more
    // than one shift: the one nearest the last step is taken, the smallest
    // when there is none yet.
    int best = found.first();
    if (shift > 0)
        for (int d : found)
            if (std::abs(d - shift) < std::abs(best - shift))
                best = d;
    return best;
}

void ScrollStitcher::commit(const QImage& frame, int from, int to)
{
    if (to <= from)
        return;
    const size_t lineBytes = size_t(frame.width()) * 4;
    if (!block && strips.isEmpty() && maxHeight > 0) {
        // Address space only: the pages are taken as the rows are written.
        block = static_cast<uchar*>(std::malloc(lineBytes * size_t(maxHeight)));
        blockWidth = frame.width();
    }
    if (block) {
        const int rows = std::min(to - from, maxHeight - stripRows);
        for (int r = 0; r < rows; ++r)
            std::memcpy(block + (size_t(stripRows) + size_t(r)) * lineBytes,
                        frame.constScanLine(from + r), lineBytes);
    } else {
        strips << frame.copy(0, from, frame.width(), to - from);
    }
    stripRows += to - from;
}

ScrollStitcher::Step ScrollStitcher::add(const QImage& given)
{
    const QImage frame = given.convertToFormat(QImage::Format_RGB32);
    const Hashes hashes = rowHashes(frame, 0);
    if (previous.isNull()) {
        previous = frame;
        previousHashes = hashes;
        return Step::Added;
    }
    if (frame.size() != previous.size())
        return Step::NoOverlap;
    const int h = frame.height();
    const auto same = [&](int y) {
        return hashes[y] == previousHashes[y] && rowsEqual(frame, y, previous, y, 0);
    };
    int top = 0;
    while (top < h && same(top))
        ++top;
    if (top == h)
        return Step::Unchanged;
    int bottom = 0;
    while (bottom < h - top && same(h - 1 - bottom))
        ++bottom;
    int d = findShift(frame, hashes, top, bottom, 0);
    if (d == 0 && frame.width() > 2 * scrollBarBand)
        d = findShift(frame, rowHashes(frame, scrollBarBand), top, bottom, scrollBarBand);
    if (d == 0)
        return Step::NoOverlap;
    if (end < 0) {
        // The first frame up to its fixed bottom is certain now.
        commit(previous, 0, h - bottom);
        end = h - bottom;
    }
    // The previous frame's row end is the first one not taken yet; it now
    // sits d rows higher.
    const int from = end - d;
    // Rows that left the view between the frames would be lost.
    if (from < top)
        return Step::NoOverlap;
    const int to = std::max(from, h - bottom);
    commit(frame, from, to);
    end = to;
    shift = d;
    previous = frame;
    previousHashes = hashes;
    return maxHeight > 0 && height() >= maxHeight ? Step::Full : Step::Added;
}

int ScrollStitcher::height() const
{
    if (previous.isNull())
        return 0;
    return end < 0 ? previous.height() : stripRows + previous.height() - end;
}

QImage ScrollStitcher::take()
{
    if (previous.isNull())
        return QImage();
    if (end < 0)
        end = 0;
    commit(previous, end, previous.height());
    const int total = maxHeight > 0 ? std::min(stripRows, maxHeight) : stripRows;
    if (block) {
        uchar* rows = block;
        block = nullptr;
        stripRows = 0;
        end = -1;
        shift = 0;
        previous = QImage();
        previousHashes.clear();
        // The picture keeps the block; its unused end never took memory.
        return QImage(rows, blockWidth, total, blockWidth * 4, QImage::Format_RGB32, std::free,
                      rows);
    }
    QImage picture(previous.width(), total, QImage::Format_RGB32);
    int y = 0;
    // Each strip goes as soon as it is copied: the rows are held once, not
    // twice, while the picture is put together.
    while (!strips.isEmpty() && y < total) {
        const QImage strip = strips.takeFirst();
        const int rows = std::min(strip.height(), total - y);
        const int bytes = strip.width() * 4;
        for (int r = 0; r < rows; ++r)
            std::memcpy(picture.scanLine(y + r), strip.constScanLine(r), size_t(bytes));
        y += rows;
    }
    strips.clear();
    stripRows = 0;
    end = -1;
    shift = 0;
    previous = QImage();
    previousHashes.clear();
    return picture;
}
