// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pngencoder.h"

#include <QIODevice>
#include <QImage>
#include <QLibrary>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#include <type_traits>
#include <vector>
#include <zlib.h>
#ifdef ZORVANE_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace {

constexpr int window = 32768; // deflate's history

// ISA-L's deflate and checksums, several times faster than zlib's. The
// library is loaded with the first picture, so a program that never writes
// one does not map it; without it everything goes through zlib.
struct Isal {
#ifdef ZORVANE_HAVE_ISAL
    void (*startStream)(isal_zstream*) = nullptr;
    int (*setDictionary)(isal_zstream*, uint8_t*, uint32_t) = nullptr;
    int (*compress)(isal_zstream*) = nullptr;
#endif
    uint32_t (*adler32)(uint32_t, const unsigned char*, uint64_t) = nullptr;
    uint32_t (*crc32)(uint32_t, const unsigned char*, uint64_t) = nullptr;

    static const Isal* get()
    {
        static const Isal* loaded = load();
        return loaded;
    }

private:
    static const Isal* load()
    {
#ifdef ZORVANE_HAVE_ISAL
        static QLibrary library(QStringLiteral("isal"), 2);
        static Isal isal;
        const auto resolve = [](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.resolve(name));
            return function != nullptr;
        };
        const bool complete = library.load() && resolve(isal.startStream, "isal_deflate_init") &&
                              resolve(isal.setDictionary, "isal_deflate_set_dict") &&
                              resolve(isal.compress, "isal_deflate") &&
                              resolve(isal.adler32, "isal_adler32") &&
                              resolve(isal.crc32, "crc32_gzip_refl");
        return complete ? &isal : nullptr;
#else
        return nullptr;
#endif
    }
};

quint32 checksumCrc(const Isal* isal, quint32 crc, const char* data, size_t size)
{
    if (isal)
        return isal->crc32(crc, reinterpret_cast<const unsigned char*>(data), size);
    return quint32(crc32_z(crc, reinterpret_cast<const Bytef*>(data), size));
}

quint32 checksumAdler(const Isal* isal, const QByteArray& data)
{
    if (isal)
        return isal->adler32(1, reinterpret_cast<const unsigned char*>(data.constData()),
                             uint64_t(data.size()));
    return quint32(
        adler32_z(1, reinterpret_cast<const Bytef*>(data.constData()), size_t(data.size())));
}

void appendBigEndian(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian<quint32>(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char type[4], const char* data, int size)
{
    appendBigEndian(out, quint32(size));
    const int start = out.size();
    out.append(type, 4);
    out.append(data, size);
    appendBigEndian(out, checksumCrc(nullptr, 0, out.constData() + start, size_t(size) + 4));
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
    qint64 zeros = 0; // zero bytes among the filtered ones
    QByteArray compressed;
    quint32 adler = 1;
    quint32 crc = 0; // of its IDAT chunk's type and bytes, less the stream's checksum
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
        band.zeros += std::count(out + 1, out + 1 + bytes, uchar(0));
    }
}

// Deflates in into out as one piece of a raw deflate stream: the last piece
// ends the stream, the others end on a byte boundary so the next piece can
// follow. history is the end of what came before (at most the window).
bool deflateZlib(const QByteArray& in, const QByteArray& history, bool last, int level,
                 QByteArray& out)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    if (!history.isEmpty())
        deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(history.constData()),
                             uInt(history.size()));
    out.resize(int(deflateBound(&z, uLong(in.size()))) + 64);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0;
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return ok;
}

#ifdef ZORVANE_HAVE_ISAL
// The same with ISA-L's level 2, several times faster than zlib's fastest
// level on busy rows and about as small there.
bool deflateIsal(const Isal& isal, const QByteArray& in, const QByteArray& history, bool last,
                 QByteArray& out)
{
    isal_zstream z;
    isal.startStream(&z);
    std::vector<uint8_t> levelBuffer(ISAL_DEF_LVL2_DEFAULT);
    z.level = 2;
    z.level_buf = levelBuffer.data();
    z.level_buf_size = uint32_t(levelBuffer.size());
    z.gzip_flag = IGZIP_DEFLATE;
    if (!history.isEmpty() &&
        isal.setDictionary(&z, reinterpret_cast<uint8_t*>(const_cast<char*>(history.constData())),
                           uint32_t(history.size())) != COMP_OK)
        return false;
    z.next_in = reinterpret_cast<uint8_t*>(const_cast<char*>(in.constData()));
    z.avail_in = uint32_t(in.size());
    z.end_of_stream = last ? 1 : 0;
    z.flush = last ? NO_FLUSH : SYNC_FLUSH;
    // Stored blocks bound the output; the loop copes with anything larger,
    // up to what one byte array holds.
    constexpr qint64 most = std::numeric_limits<int>::max() - 64;
    const auto grow = [&out](qint64 size) {
        if (size > most || size <= out.size())
            return false;
        out.resize(int(size));
        return true;
    };
    if (!grow(std::min(most, qint64(in.size()) + in.size() / 64 + 1024)))
        return false;
    for (;;) {
        z.next_out = reinterpret_cast<uint8_t*>(out.data()) + z.total_out;
        z.avail_out = uint32_t(out.size() - int(z.total_out));
        if (isal.compress(&z) != COMP_OK)
            return false;
        const bool done = z.avail_in == 0 && (last ? z.internal_state.state == ZSTATE_END
                                                   : z.internal_state.state == ZSTATE_NEW_HDR);
        if (done)
            break;
        if (z.avail_out != 0)
            return false;
        if (!grow(std::min(most, qint64(out.size()) + std::max(out.size() / 2, 1 << 16))))
            return false;
    }
    out.resize(int(z.total_out));
    return true;
}
#endif

// Rows that are mostly zeros once filtered (flat interface colours, text on
// plain ground) pack far better with zlib's match search. Busy rows
// (photographs, noise) gain little from it and cost most of the time; they
// take the fast path.
bool busy(const Band& band)
{
    return band.zeros * 2 < band.filtered.size();
}

void compressBand(const Isal* isal, Band& band, const QByteArray& history, bool last, int level)
{
    if (level > 0 && busy(band)) {
#ifdef ZORVANE_HAVE_ISAL
        if (isal)
            band.ok = deflateIsal(*isal, band.filtered, history, last, band.compressed);
        else
#endif
            band.ok = deflateZlib(band.filtered, history, last, 1, band.compressed);
    } else {
        band.ok = deflateZlib(band.filtered, history, last, level, band.compressed);
    }
    band.adler = checksumAdler(isal, band.filtered);
}

// The zlib header before the first band: deflate, 32K window, default level.
const char zlibHeader[2] = {'\x78', '\x9c'};

} // namespace

QByteArray PngEncoder::encode(const QImage& picture) const
{
    if (picture.isNull())
        return {};
    // The bands read rows straight from the picture: pixels that need a
    // colour table are made plain once, first.
    const QImage source =
        picture.colorCount() > 0
            ? picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32)
            : picture;
    const bool alpha = source.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    const int bpp = alpha ? 4 : 3;
    const int width = source.width();
    const int height = source.height();
    const int bytes = width * bpp;

    const Isal* isal = Isal::get();
    // Bands of at least 64 rows, a few per core so that each part of the
    // picture can take its own way of packing, shared out as threads free up.
    const int cores = std::max(1, QThread::idealThreadCount());
    const int count = std::max(1, std::min(cores * 4, height / 64));
    std::vector<Band> bands(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        bands[size_t(i)].firstRow = height * i / count;
        bands[size_t(i)].endRow = height * (i + 1) / count;
    }
    auto work = [&](int i) {
        Band& band = bands[size_t(i)];
        // The band before may not be filtered yet: prime with the filtered
        // form of its last rows, filtered here again instead of waiting.
        Band tail;
        tail.endRow = band.firstRow;
        tail.firstRow = std::max(0, band.firstRow - (window / (bytes + 1) + 1));
        // Each thread converts its own rows and the ones above it needs.
        const int origin = std::max(0, tail.firstRow - 1);
        const QImage rows = QImage(source.constScanLine(origin), width, band.endRow - origin,
                                   source.bytesPerLine(), source.format())
                                .convertToFormat(format);
        filterBand(rows, origin, bpp, band);
        QByteArray history;
        if (i > 0) {
            filterBand(rows, origin, bpp, tail);
            history = tail.filtered.right(window);
        }
        compressBand(isal, band, history, i == count - 1, level);
        // The first band's chunk starts the zlib stream.
        const QByteArray type = i == 0 ? QByteArray("IDAT").append(zlibHeader, 2) : "IDAT";
        band.crc = checksumCrc(isal, checksumCrc(isal, 0, type.constData(), size_t(type.size())),
                               band.compressed.constData(), size_t(band.compressed.size()));
    };
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < std::min(cores, count); ++i)
        threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads)
        t.join();

    // One IDAT chunk per band, the checksums made by the band's thread: the
    // first carries the zlib header, the last the checksum of all rows.
    int total = 8 + 25 + 12 + int(sizeof zlibHeader) + 4;
    quint32 adler = 1;
    for (const Band& band : bands) {
        if (!band.ok)
            return {};
        total += 12 + band.compressed.size();
        adler = quint32(adler32_combine(adler, band.adler, z_off_t(band.filtered.size())));
    }
    char adlerBytes[4];
    qToBigEndian<quint32>(adler, adlerBytes);

    QByteArray png;
    png.reserve(total);
    png.append("\x89PNG\r\n\x1a\n", 8);
    char header[13];
    qToBigEndian<quint32>(quint32(width), header);
    qToBigEndian<quint32>(quint32(height), header + 4);
    header[8] = 8;                   // bits per channel
    header[9] = char(alpha ? 6 : 2); // RGBA or RGB
    header[10] = header[11] = header[12] = 0;
    appendChunk(png, "IHDR", header, 13);
    for (int i = 0; i < count; ++i) {
        const Band& band = bands[size_t(i)];
        const bool first = i == 0, last = i == count - 1;
        const int size = band.compressed.size() + (first ? 2 : 0) + (last ? 4 : 0);
        appendBigEndian(png, quint32(size));
        png.append("IDAT", 4);
        quint32 crc = band.crc;
        if (first)
            png.append(zlibHeader, 2);
        png.append(band.compressed);
        if (last) {
            png.append(adlerBytes, 4);
            crc = quint32(crc32_combine(crc, checksumCrc(nullptr, 0, adlerBytes, 4), 4));
        }
        appendBigEndian(png, crc);
    }
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

bool PngEncoder::write(const QImage& image, QIODevice* device) const
{
    const QByteArray png = encode(image);
    return !png.isEmpty() && device->write(png) == png.size();
}
