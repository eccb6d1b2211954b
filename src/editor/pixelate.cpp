// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/pixelate.h"

#include <QVector>
#include <algorithm>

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

int Pixelate::blockFor(int penSize)
{
    return std::max(minimumBlock, 4 * penSize);
}

QImage Pixelate::blocks(const QImage& picture, const QRect& wanted, int block)
{
    const QRect area = wanted & picture.rect();
    if (area.isEmpty())
        return {};
    block = std::max(block, int(minimumBlock));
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
    // Which block column each source column adds to.
    QVector<int> columnOf(sw);
    for (int c = 0; c < nc; ++c)
        for (int x = cols[c]; x < cols[c + 1]; ++x)
            columnOf[x - sx] = c;

    QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
    QVector<quint64> sums(4 * nc);
    QVector<QRgb> averages(nc);
    for (int r = 0; r + 1 < rows.size(); ++r) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = rows[r]; y < rows[r + 1]; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y)) + sx;
            for (int x = 0; x < sw; ++x) {
                const QRgb px = line[x];
                quint64* s = sums.data() + 4 * columnOf[x];
                s[0] += qRed(px);
                s[1] += qGreen(px);
                s[2] += qBlue(px);
                s[3] += qAlpha(px);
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
        for (int y = top; y < bottom; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y - area.top()));
            for (int x = area.left(); x <= area.right(); ++x)
                line[x - area.left()] = averages[columnOf[x - sx]];
        }
    }
    return out;
}
