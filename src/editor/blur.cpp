// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/blur.h"

#include <QSysInfo>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZORVANE_BLUR_SSE2 1
#endif

// Every pass runs the same recurrence on a run of bytes b0, b1, ... of one
// channel: acc = b0 * 16, then for each following byte
//     acc += (b * 16 - acc) * a / 16     (division truncating towards zero)
//     b = acc >> 4
// The accumulator always stays between the smallest and the largest value
// x 16 seen so far, so it fits 0..4080 and the step term fits -4080..4080.
//
// Column passes do not walk down columns: they keep one accumulator per
// column and channel and walk the rectangle row by row, which touches memory
// in order. Row passes run several rows side by side for the same reason in
// the other direction: the recurrence along a row is serial, independent rows
// are not.

namespace {

constexpr int strengthTable[17] = {14, 10, 8, 6, 5, 5, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2};
constexpr int alphaByte = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 3 : 0;

// The rectangle to blur inside a premultiplied ARGB32 image.
struct Area {
    uchar* bits;
    qsizetype stride;
    int c1, c2, r1, r2;
    int a;
    bool alphaOnly;

    uchar* pixel(int col, int row) const { return bits + row * stride + qsizetype(col) * 4; }
    // Channel bytes to process within a pixel: first byte and distance.
    int firstByte() const { return alphaOnly ? alphaByte : 0; }
    int byteStep() const { return alphaOnly ? 4 : 1; }
};

inline int smooth(int acc, int value, int a)
{
    return acc + ((value << 4) - acc) * a / 16;
}

// One vertical pass over all columns; downwards from r1 or upwards from r2.
void columnPassPortable(const Area& area, bool downwards, std::vector<int>& acc)
{
    const int bytes = (area.c2 - area.c1 + 1) * 4;
    const int first = downwards ? area.r1 : area.r2;
    const int dir = downwards ? 1 : -1;
    const int runs = area.r2 - area.r1;
    acc.resize(bytes);
    const uchar* start = area.pixel(area.c1, first);
    for (int j = 0; j < bytes; ++j)
        acc[j] = start[j] << 4;
    for (int s = 1, row = first + dir; s <= runs; ++s, row += dir) {
        uchar* p = area.pixel(area.c1, row);
        for (int j = area.firstByte(); j < bytes; j += area.byteStep()) {
            acc[j] = smooth(acc[j], p[j], area.a);
            p[j] = uchar(acc[j] >> 4);
        }
    }
}

// One horizontal pass over a single row; rightwards from c1 or leftwards
// from c2.
void rowPassPortable(const Area& area, int row, bool rightwards)
{
    const int first = rightwards ? area.c1 : area.c2;
    const int dir = rightwards ? 1 : -1;
    const int runs = area.c2 - area.c1;
    int acc[4];
    const uchar* start = area.pixel(first, row);
    for (int k = 0; k < 4; ++k)
        acc[k] = start[k] << 4;
    for (int s = 1, col = first + dir; s <= runs; ++s, col += dir) {
        uchar* p = area.pixel(col, row);
        for (int k = area.firstByte(); k < 4; k += area.byteStep()) {
            acc[k] = smooth(acc[k], p[k], area.a);
            p[k] = uchar(acc[k] >> 4);
        }
    }
}

void blurPortable(const Area& area)
{
    std::vector<int> acc;
    columnPassPortable(area, true, acc);
    for (int row = area.r1; row <= area.r2; ++row)
        rowPassPortable(area, row, true);
    columnPassPortable(area, false, acc);
    for (int row = area.r1; row <= area.r2; ++row)
        rowPassPortable(area, row, false);
}

#ifdef ZORVANE_BLUR_SSE2

// The recurrence on eight 16-bit lanes. mulA holds a << 12 as an unsigned
// 16-bit value (a <= 15), so mulhi(|d|, a << 12) = floor(|d| * a / 16);
// applying the sign of d afterwards truncates towards zero.
inline __m128i smoothLanes(__m128i acc, __m128i value, __m128i mulA)
{
    const __m128i d = _mm_sub_epi16(_mm_slli_epi16(value, 4), acc);
    const __m128i sign = _mm_srai_epi16(d, 15);
    const __m128i magnitude = _mm_sub_epi16(_mm_xor_si128(d, sign), sign);
    const __m128i q = _mm_mulhi_epu16(magnitude, mulA);
    return _mm_add_epi16(acc, _mm_sub_epi16(_mm_xor_si128(q, sign), sign));
}

// Takes the bytes outside blurMask from original (alpha-only blur).
inline __m128i mergeBytes(__m128i blurred, __m128i original, __m128i blurMask)
{
    return _mm_or_si128(_mm_and_si128(blurred, blurMask), _mm_andnot_si128(blurMask, original));
}

inline __m128i load32(const uchar* p)
{
    int v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

inline void store32(uchar* p, __m128i v)
{
    const int x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

void columnPassSse2(const Area& area, bool downwards, std::vector<int16_t>& acc, __m128i mulA,
                    __m128i blurMask)
{
    const int bytes = (area.c2 - area.c1 + 1) * 4;
    const int vecBytes = bytes & ~15;
    const int first = downwards ? area.r1 : area.r2;
    const int dir = downwards ? 1 : -1;
    const int runs = area.r2 - area.r1;
    const __m128i zero = _mm_setzero_si128();
    acc.resize(bytes);
    int16_t* a = acc.data();
    const uchar* start = area.pixel(area.c1, first);
    for (int j = 0; j < bytes; ++j)
        a[j] = int16_t(start[j] << 4);
    for (int s = 1, row = first + dir; s <= runs; ++s, row += dir) {
        uchar* p = area.pixel(area.c1, row);
        for (int j = 0; j < vecBytes; j += 16) {
            const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j));
            __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + j));
            __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + j + 8));
            lo = smoothLanes(lo, _mm_unpacklo_epi8(raw, zero), mulA);
            hi = smoothLanes(hi, _mm_unpackhi_epi8(raw, zero), mulA);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(a + j), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(a + j + 8), hi);
            const __m128i out = _mm_packus_epi16(_mm_srai_epi16(lo, 4), _mm_srai_epi16(hi, 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + j), mergeBytes(out, raw, blurMask));
        }
        for (int j = vecBytes; j < bytes; ++j) {
            if (area.alphaOnly && j % 4 != alphaByte)
                continue;
            a[j] = int16_t(smooth(a[j], p[j], area.a));
            p[j] = uchar(a[j] >> 4);
        }
    }
}

// A horizontal pass over 2 * K rows at once, two rows per register.
template <int K>
void rowBlockSse2(const Area& area, int row0, bool rightwards, __m128i mulA, __m128i blurMask)
{
    const int first = rightwards ? area.c1 : area.c2;
    const int dir = rightwards ? 1 : -1;
    const int runs = area.c2 - area.c1;
    const __m128i zero = _mm_setzero_si128();
    uchar* rows[2 * K];
    for (int i = 0; i < 2 * K; ++i)
        rows[i] = area.pixel(0, row0 + i);
    auto loadPair = [&](int i, int col) {
        return _mm_unpacklo_epi32(load32(rows[2 * i] + col * 4), load32(rows[2 * i + 1] + col * 4));
    };
    __m128i acc[K];
    for (int i = 0; i < K; ++i)
        acc[i] = _mm_slli_epi16(_mm_unpacklo_epi8(loadPair(i, first), zero), 4);
    for (int s = 1, col = first + dir; s <= runs; ++s, col += dir) {
        for (int i = 0; i < K; ++i) {
            const __m128i raw = loadPair(i, col);
            acc[i] = smoothLanes(acc[i], _mm_unpacklo_epi8(raw, zero), mulA);
            __m128i out = _mm_packus_epi16(_mm_srai_epi16(acc[i], 4), zero);
            out = mergeBytes(out, raw, blurMask);
            store32(rows[2 * i] + col * 4, out);
            store32(rows[2 * i + 1] + col * 4, _mm_srli_si128(out, 4));
        }
    }
}

void rowPassSse2(const Area& area, bool rightwards, __m128i mulA, __m128i blurMask)
{
    int row = area.r1;
    for (; row + 8 <= area.r2 + 1; row += 8)
        rowBlockSse2<4>(area, row, rightwards, mulA, blurMask);
    for (; row + 2 <= area.r2 + 1; row += 2)
        rowBlockSse2<1>(area, row, rightwards, mulA, blurMask);
    for (; row <= area.r2; ++row)
        rowPassPortable(area, row, rightwards);
}

void blurSse2(const Area& area)
{
    const __m128i mulA = _mm_set1_epi16(static_cast<short>(uint16_t(area.a << 12)));
    const __m128i blurMask = area.alphaOnly ? _mm_set1_epi32(int(0xFF000000u)) : _mm_set1_epi32(-1);
    std::vector<int16_t> acc;
    columnPassSse2(area, true, acc, mulA, blurMask);
    rowPassSse2(area, true, mulA, blurMask);
    columnPassSse2(area, false, acc, mulA, blurMask);
    rowPassSse2(area, false, mulA, blurMask);
}

#endif

enum class Engine { Best, Portable };

QImage blurWith(Engine engine, const QImage& image, const QRect& rect, int radius, bool alphaOnly)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect r = rect.normalized().intersected(result.rect());
    if (result.isNull() || r.isEmpty())
        return result;
    Area area{result.bits(), result.bytesPerLine(), r.left(), r.right(), r.top(),
              r.bottom(),    blurStrength(radius),  alphaOnly};
#ifdef ZORVANE_BLUR_SSE2
    // a = 16 copies every byte unchanged; the lanes handle a <= 15.
    if (engine == Engine::Best && area.a < 16) {
        blurSse2(area);
        return result;
    }
#else
    Q_UNUSED(engine);
#endif
    blurPortable(area);
    return result;
}

} // namespace

int blurStrength(int radius)
{
    if (radius < 1)
        return 16;
    if (radius > 17)
        return 1;
    return strengthTable[radius - 1];
}

QImage blurImage(const QImage& image, const QRect& rect, int radius, bool alphaOnly)
{
    return blurWith(Engine::Best, image, rect, radius, alphaOnly);
}

QImage blurImagePortable(const QImage& image, const QRect& rect, int radius, bool alphaOnly)
{
    return blurWith(Engine::Portable, image, rect, radius, alphaOnly);
}
