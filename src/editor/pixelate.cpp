// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/pixelate.h"

#include <QCache>
#include <QVector>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Bounds of n nearly equal pieces of [from, from + length).
QVector<int> split(int from, int length, int block)
{
    const int n = std::max(1, length / block);
    QVector<int> bounds(n + 1);
    for (int i = 0; i <= n; ++i)
        bounds[i] = from + int(qint64(length) * i / n);
    return bounds;
}

// [from, from + length) grown around its middle to at least block, kept
// inside [0, limit).
void grow(int& from, int& length, int block, int limit)
{
    if (length >= block)
        return;
    const int wanted = std::min(block, limit);
    from = std::clamp(from - (wanted - length) / 2, 0, limit - wanted);
    length = wanted;
}

} // namespace

QImage Pixelate::cachedBlocks(const QImage& source, const QRect& area, int block)
{
    // Keyed by the picture's identity (a changed picture has another), the
    // area and the block; at most 64 MB of blocks are kept.
    static QCache<QString, QImage> kept(64 * 1024 * 1024);
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(source.cacheKey())
                            .arg(area.x())
                            .arg(area.y())
                            .arg(area.width())
                            .arg(area.height())
                            .arg(block);
    if (const QImage* hit = kept.object(key))
        return *hit;
    const QImage made = blocks(source, area, block);
    kept.insert(key, new QImage(made), int(std::min<qint64>(made.sizeInBytes(), INT_MAX)));
    return made;
}

int Pixelate::blockFor(int penSize)
{
    return std::max(minimumBlock, 4 * penSize);
}

QImage Pixelate::blocks(const QImage& picture, const QRect& wanted, int block)
{
    const QRect area = wanted & picture.rect();
    if (area.isEmpty())
        return {};
    // Sums of one row of a block fit 16 bits up to 257 pixels.
    block = std::clamp(block, int(minimumBlock), int(maximumBlock));
    const QImage source = picture.format() == QImage::Format_ARGB32_Premultiplied ||
                                  picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int sx = area.left(), sw = area.width(), sy = area.top(), sh = area.height();
    grow(sx, sw, block, source.width());
    grow(sy, sh, block, source.height());
    const QVector<int> cols = split(sx, sw, block);
    const QVector<int> rows = split(sy, sh, block);
    const int nc = cols.size() - 1;

    QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
    // Red and blue, alpha and green: two channels a word, 16 bits each,
    // summed along one row of a block (at most 2 x block - 1 pixels, far
    // below 257), then added to the block's 64-bit totals.
    QVector<quint64> sums(4 * nc);
    QVector<QRgb> averages(nc);
    for (int r = 0; r + 1 < rows.size(); ++r) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = rows[r]; y < rows[r + 1]; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            quint64* s = sums.data();
            for (int c = 0; c < nc; ++c, s += 4) {
                quint32 rb = 0, ag = 0;
                for (int x = cols[c]; x < cols[c + 1]; ++x) {
                    const quint32 px = line[x];
                    rb += px & 0x00ff00ffu;
                    ag += (px >> 8) & 0x00ff00ffu;
                }
                s[0] += rb >> 16;
                s[1] += ag & 0xffffu;
                s[2] += rb & 0xffffu;
                s[3] += ag >> 16;
            }
        }
        const quint64 h = quint64(rows[r + 1] - rows[r]);
        for (int c = 0; c < nc; ++c) {
            const quint64 n = h * quint64(cols[c + 1] - cols[c]);
            const quint64* s = sums.data() + 4 * c;
            const auto mean = [n](quint64 v) { return int((v + n / 2) / n); };
            // Opaque: a translucent block would let the picture under the
            // box show through wherever it is laid over it.
            const int alpha = mean(s[3]);
            const auto opaque = [alpha](int v) {
                return alpha > 0 ? std::min(255, v * 255 / alpha) : 0;
            };
            averages[c] = qRgb(opaque(mean(s[0])), opaque(mean(s[1])), opaque(mean(s[2])));
        }
        const int top = std::max(rows[r], area.top());
        const int bottom = std::min(rows[r + 1], area.bottom() + 1);
        if (top >= bottom)
            continue;
        QRgb* first = reinterpret_cast<QRgb*>(out.scanLine(top - area.top()));
        for (int c = 0; c < nc; ++c) {
            const int from = std::max(cols[c], area.left());
            const int to = std::min(cols[c + 1], area.right() + 1);
            std::fill(first + from - area.left(), first + std::max(from, to) - area.left(),
                      averages[c]);
        }
        for (int y = top + 1; y < bottom; ++y)
            std::memcpy(out.scanLine(y - area.top()), first, size_t(area.width()) * sizeof(QRgb));
    }
    return out;
}
