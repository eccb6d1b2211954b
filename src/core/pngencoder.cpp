// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngencoder.h"

#include <QIODevice>
#include <QImage>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {

constexpr int window = 32768; // deflate's history

void appendChunk(QByteArray& out, const char type[4], const char* data, int size)
{
    char length[4];
    qToBigEndian<quint32>(quint32(size), length);
    out.append(length, 4);
    const int start = out.size();
    out.append(type, 4);
    out.append(data, size);
    const quint32 crc =
        crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start), uInt(size + 4));
    char sum[4];
    qToBigEndian<quint32>(crc, sum);
    out.append(sum, 4);
}

inline int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

inline unsigned magnitude(uchar v)
{
    return v < 128 ? v : 256u - v;
}

// Filters one row into out (filter byte first). The filter is the one with
// the smallest sum of absolute values among none, Sub, Up and Paeth (the
// reference encoder's choice, less Average, which seldom wins): one pass
// adds the sums up, a second writes the chosen filter.
void filterRow(const uchar* row, const uchar* prev, int bytes, int bpp, uchar* out)
{
    unsigned long none = 0, sub = 0, up = 0, pth = 0;
    for (int i = 0; i < bytes; ++i) {
        const int x = row[i];
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = prev ? prev[i] : 0;
        const int c = (prev && i >= bpp) ? prev[i - bpp] : 0;
        none += magnitude(uchar(x));
        sub += magnitude(uchar(x - a));
        up += magnitude(uchar(x - b));
        pth += magnitude(uchar(x - paeth(a, b, c)));
    }
    int filter = 0;
    unsigned long best = none;
    if (sub < best)
        best = sub, filter = 1;
    if (up < best)
        best = up, filter = 2;
    if (pth < best)
        filter = 4;
    out[0] = uchar(filter);
    uchar* to = out + 1;
    for (int i = 0; i < bytes; ++i) {
        const int x = row[i];
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = prev ? prev[i] : 0;
        switch (filter) {
        case 0:
            to[i] = uchar(x);
            break;
        case 1:
            to[i] = uchar(x - a);
            break;
        case 2:
            to[i] = uchar(x - b);
            break;
        default:
            to[i] = uchar(x - paeth(a, b, (prev && i >= bpp) ? prev[i - bpp] : 0));
            break;
        }
    }
}

struct Band {
    int firstRow = 0;
    int endRow = 0;
    QByteArray filtered;
    QByteArray compressed;
    uLong adler = 1;
    bool ok = false;
};

void filterBand(const QImage& image, int bpp, Band& band)
{
    const int bytes = image.width() * bpp;
    band.filtered.resize((band.endRow - band.firstRow) * (bytes + 1));
    uchar* out = reinterpret_cast<uchar*>(band.filtered.data());
    for (int y = band.firstRow; y < band.endRow; ++y, out += bytes + 1)
        filterRow(image.constScanLine(y), y > 0 ? image.constScanLine(y - 1) : nullptr, bytes, bpp,
                  out);
}

void compressBand(Band& band, const QByteArray* before, bool last, int level)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    if (before && !before->isEmpty()) {
        const int n = std::min(window, before->size());
        deflateSetDictionary(
            &z, reinterpret_cast<const Bytef*>(before->constData()) + (before->size() - n),
            uInt(n));
    }
    band.compressed.resize(int(deflateBound(&z, uLong(band.filtered.size()))) + 64);
    z.next_in = reinterpret_cast<Bytef*>(band.filtered.data());
    z.avail_in = uInt(band.filtered.size());
    z.next_out = reinterpret_cast<Bytef*>(band.compressed.data());
    z.avail_out = uInt(band.compressed.size());
    // Every band but the last ends on a byte boundary so the next one can
    // follow it in the same stream.
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.ok = last ? result == Z_STREAM_END : result == Z_OK;
    band.compressed.resize(int(z.total_out));
    deflateEnd(&z);
    band.adler = adler32(1, reinterpret_cast<const Bytef*>(band.filtered.constData()),
                         uInt(band.filtered.size()));
}

} // namespace

QByteArray PngEncoder::encode(const QImage& source) const
{
    if (source.isNull())
        return {};
    const bool alpha = source.hasAlphaChannel();
    const QImage image =
        source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int bpp = alpha ? 4 : 3;

    // Bands of at least 64 rows, one per core.
    const int cores = std::max(1, QThread::idealThreadCount());
    const int count = std::max(1, std::min(cores, image.height() / 64));
    std::vector<Band> bands(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        bands[size_t(i)].firstRow = image.height() * i / count;
        bands[size_t(i)].endRow = image.height() * (i + 1) / count;
    }
    auto work = [&](int i) {
        Band& band = bands[size_t(i)];
        filterBand(image, bpp, band);
        // The band before is filtered by its own thread: prime with its
        // raw rows' filtered form only once it exists, so filter the tail
        // here again instead of waiting.
        QByteArray before;
        if (i > 0) {
            Band tail;
            tail.endRow = band.firstRow;
            tail.firstRow = std::max(0, band.firstRow - (window / (image.width() * bpp + 1) + 1));
            filterBand(image, bpp, tail);
            before = tail.filtered;
        }
        compressBand(band, &before, i == count - 1, level);
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < count; ++i)
        threads.emplace_back(work, i);
    work(0);
    for (std::thread& t : threads)
        t.join();

    QByteArray stream("\x78\x9c", 2);
    uLong adler = 1;
    for (const Band& band : bands) {
        if (!band.ok)
            return {};
        stream.append(band.compressed);
        adler = adler32_combine(adler, band.adler, z_off_t(band.filtered.size()));
    }
    char sum[4];
    qToBigEndian<quint32>(quint32(adler), sum);
    stream.append(sum, 4);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    char header[13];
    qToBigEndian<quint32>(quint32(image.width()), header);
    qToBigEndian<quint32>(quint32(image.height()), header + 4);
    header[8] = 8;                   // bits per channel
    header[9] = char(alpha ? 6 : 2); // RGBA or RGB
    header[10] = header[11] = header[12] = 0;
    appendChunk(png, "IHDR", header, 13);
    constexpr int idatSize = 1 << 20;
    for (int at = 0; at < stream.size(); at += idatSize)
        appendChunk(png, "IDAT", stream.constData() + at, std::min(idatSize, stream.size() - at));
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

bool PngEncoder::write(const QImage& image, QIODevice* device) const
{
    const QByteArray png = encode(image);
    return !png.isEmpty() && device->write(png) == png.size();
}
