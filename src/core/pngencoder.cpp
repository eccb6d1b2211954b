// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngencoder.h"

#include <QIODevice>
#include <QImage>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#include <zlib.h>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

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

// The candidate rows of one row: Sub, Up and Paeth, with the sums of
// absolute values (bytes read as signed) of those and of the row itself.
struct Candidates {
    uchar* sub;
    uchar* up;
    uchar* paeth;
    unsigned long sums[4] = {0, 0, 0, 0}; // none, Sub, Up, Paeth
};

// Bytes [from, to) of the candidates, one at a time.
void candidatesPlain(const uchar* row, const uchar* prev, int from, int to, int bpp, Candidates& c)
{
    for (int i = from; i < to; ++i) {
        const int x = row[i];
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = prev[i];
        const int d = i >= bpp ? prev[i - bpp] : 0;
        c.sub[i] = uchar(x - a);
        c.up[i] = uchar(x - b);
        c.paeth[i] = uchar(x - paeth(a, b, d));
        c.sums[0] += magnitude(uchar(x));
        c.sums[1] += magnitude(c.sub[i]);
        c.sums[2] += magnitude(c.up[i]);
        c.sums[3] += magnitude(c.paeth[i]);
    }
}

#if defined(__SSE2__) && defined(__x86_64__)
inline __m128i abs16(__m128i v)
{
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

// Paeth's predictor on eight 16-bit lanes holding bytes.
inline __m128i paeth16(__m128i a, __m128i b, __m128i c)
{
    const __m128i towardsA = _mm_sub_epi16(b, c); // p - a
    const __m128i towardsB = _mm_sub_epi16(a, c); // p - b
    const __m128i pa = abs16(towardsA);
    const __m128i pb = abs16(towardsB);
    const __m128i pc = abs16(_mm_add_epi16(towardsA, towardsB)); // p - c
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i takeC = _mm_cmpgt_epi16(pb, pc);
    const __m128i bOrC = _mm_or_si128(_mm_and_si128(takeC, c), _mm_andnot_si128(takeC, b));
    return _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
}

// Sum of the bytes' absolute values (read as signed), in two 64-bit lanes.
inline __m128i magnitudes(__m128i v)
{
    const __m128i m = _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v));
    return _mm_sad_epu8(m, _mm_setzero_si128());
}

inline unsigned long lanes(__m128i v)
{
    return static_cast<unsigned long>(_mm_cvtsi128_si64(v)) +
           static_cast<unsigned long>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
}

// Bytes from bpp on, sixteen at a time; returns where it stopped.
int candidatesWide(const uchar* row, const uchar* prev, int bytes, int bpp, Candidates& c)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i none = zero, sub = zero, up = zero, pth = zero;
    int i = bpp;
    for (; i + 16 <= bytes; i += 16) {
        const auto load = [](const uchar* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        const __m128i x = load(row + i);
        const __m128i a = load(row + i - bpp);
        const __m128i b = load(prev + i);
        const __m128i d = load(prev + i - bpp);
        const __m128i predicted =
            _mm_packus_epi16(paeth16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero),
                                     _mm_unpacklo_epi8(d, zero)),
                             paeth16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                                     _mm_unpackhi_epi8(d, zero)));
        const __m128i s = _mm_sub_epi8(x, a);
        const __m128i u = _mm_sub_epi8(x, b);
        const __m128i p = _mm_sub_epi8(x, predicted);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c.sub + i), s);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c.up + i), u);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c.paeth + i), p);
        none = _mm_add_epi64(none, magnitudes(x));
        sub = _mm_add_epi64(sub, magnitudes(s));
        up = _mm_add_epi64(up, magnitudes(u));
        pth = _mm_add_epi64(pth, magnitudes(p));
    }
    c.sums[0] += lanes(none);
    c.sums[1] += lanes(sub);
    c.sums[2] += lanes(up);
    c.sums[3] += lanes(pth);
    return i;
}
#endif

// Filters one row into out (filter byte first). The filter is the one with
// the smallest sum of absolute values among none, Sub, Up and Paeth (the
// reference encoder's choice, less Average, which seldom wins); prev is the
// row above, zeros for the first. work holds three rows' bytes.
void filterRow(const uchar* row, const uchar* prev, int bytes, int bpp, uchar* work, uchar* out)
{
    Candidates c{work, work + bytes, work + 2 * bytes};
    const int first = std::min(bpp, bytes);
    candidatesPlain(row, prev, 0, first, bpp, c);
    int done = first;
#if defined(__SSE2__) && defined(__x86_64__)
    done = candidatesWide(row, prev, bytes, bpp, c);
#endif
    candidatesPlain(row, prev, done, bytes, bpp, c);
    int filter = 0;
    unsigned long best = c.sums[0];
    if (c.sums[1] < best)
        best = c.sums[1], filter = 1;
    if (c.sums[2] < best)
        best = c.sums[2], filter = 2;
    if (c.sums[3] < best)
        filter = 4;
    out[0] = uchar(filter);
    const uchar* chosen[] = {row, c.sub, c.up, nullptr, c.paeth};
    std::memcpy(out + 1, chosen[filter], size_t(bytes));
}

struct Band {
    int firstRow = 0;
    int endRow = 0;
    QByteArray filtered;
    QByteArray compressed;
    uLong adler = 1;
    bool ok = false;
};

// Filters rows [band.firstRow, band.endRow) of image, whose row 0 is
// picture row origin (the row above the band when there is one).
void filterBand(const QImage& image, int origin, int bpp, Band& band)
{
    const int bytes = image.width() * bpp;
    band.filtered.resize((band.endRow - band.firstRow) * (bytes + 1));
    std::vector<uchar> work(size_t(bytes) * 3);
    const std::vector<uchar> zeros(size_t(bytes), 0);
    uchar* out = reinterpret_cast<uchar*>(band.filtered.data());
    for (int y = band.firstRow; y < band.endRow; ++y, out += bytes + 1) {
        const int at = y - origin;
        filterRow(image.constScanLine(at), y > 0 ? image.constScanLine(at - 1) : zeros.data(),
                  bytes, bpp, work.data(), out);
    }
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
    const QImage::Format format = alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    const int bpp = alpha ? 4 : 3;
    const int width = source.width();
    const int height = source.height();
    const int bytes = width * bpp;

    // Bands of at least 64 rows, one per core.
    const int cores = std::max(1, QThread::idealThreadCount());
    const int count = std::max(1, std::min(cores, height / 64));
    std::vector<Band> bands(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        bands[size_t(i)].firstRow = height * i / count;
        bands[size_t(i)].endRow = height * (i + 1) / count;
    }
    auto work = [&](int i) {
        Band& band = bands[size_t(i)];
        // The band before is filtered by its own thread: prime with the
        // filtered form of its last rows, filtered here again instead of
        // waiting for it.
        Band tail;
        tail.endRow = band.firstRow;
        tail.firstRow = std::max(0, band.firstRow - (window / (bytes + 1) + 1));
        // Each thread converts its own rows and the ones above it needs.
        const int origin = std::max(0, tail.firstRow - 1);
        const QImage rows = QImage(source.constScanLine(origin), width, band.endRow - origin,
                                   source.bytesPerLine(), source.format())
                                .convertToFormat(format);
        filterBand(rows, origin, bpp, band);
        QByteArray before;
        if (i > 0) {
            filterBand(rows, origin, bpp, tail);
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
    qToBigEndian<quint32>(quint32(width), header);
    qToBigEndian<quint32>(quint32(height), header + 4);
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
