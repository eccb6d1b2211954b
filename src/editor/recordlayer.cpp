// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/recordlayer.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <sys/mman.h>

namespace {

bool transparentRow(const QRgb* row, int from, int to)
{
    QRgb any = 0;
    for (int x = from; x < to; ++x)
        any |= row[x];
    return any == 0;
}

// The smallest rectangle holding every pixel of area in a premultiplied
// picture that is not fully transparent (premultiplied: transparent is all
// zero).
QRect opaqueBounds(const QImage& picture, const QRect& area)
{
    const int from = area.left();
    const int to = area.right() + 1;
    const auto row = [&picture](int y) {
        return reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    };
    int top = area.top();
    while (top <= area.bottom() && transparentRow(row(top), from, to))
        ++top;
    if (top > area.bottom())
        return {};
    int bottom = area.bottom();
    while (transparentRow(row(bottom), from, to))
        --bottom;
    int left = to;
    int right = from - 1;
    for (int y = top; y <= bottom; ++y) {
        const QRgb* line = row(y);
        int x = from;
        while (x < left && line[x] == 0)
            ++x;
        left = std::min(left, x);
        x = to - 1;
        while (x > right && line[x] == 0)
            --x;
        right = std::max(right, x);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A transparent picture like model whose memory is taken from the system
// only where it is drawn on (fresh anonymous pages read as zero). Its lines
// lie at the same offsets from vector alignment as the model's: the blend
// routines treat the unaligned ends of a run apart and may round them
// differently.
QImage blankLike(const QImage& model)
{
    struct Mapping {
        void* data;
        size_t bytes;
    };
    constexpr size_t alignment = 64;
    const size_t shift = reinterpret_cast<quintptr>(model.constBits()) % alignment;
    const size_t bytes = size_t(model.sizeInBytes()) + alignment;
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return {};
    const auto unmap = [](void* info) {
        const Mapping* m = static_cast<Mapping*>(info);
        munmap(m->data, m->bytes);
        delete m;
    };
    QImage blank(static_cast<uchar*>(data) + shift, model.width(), model.height(),
                 model.bytesPerLine(), model.format(), unmap, new Mapping{data, bytes});
    blank.setDevicePixelRatio(model.devicePixelRatio());
    return blank;
}

} // namespace

RecordLayer::State RecordLayer::State::of(const QPainter& p)
{
    return {p.testRenderHint(QPainter::Antialiasing), p.opacity()};
}

void RecordLayer::State::applyTo(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    p.setOpacity(opacity);
}

void RecordLayer::setFormat(const QSize& size, qreal ratio)
{
    if (size == logicalSize && ratio == pixelRatio)
        return;
    release();
    logicalSize = size;
    pixelRatio = ratio;
}

int RecordLayer::heldPrefix(const QList<DrawObject>& records, int begin, int end,
                            const State& start) const
{
    const int count = held.size();
    if (start != startState || count > end - begin)
        return -1;
    if (count == 0)
        return 0;
    // The whole list, often still sharing its data with the held copy.
    if (begin == 0 && count == records.size())
        return held == records ? count : -1;
    const auto first = records.cbegin() + begin;
    return std::equal(held.cbegin(), held.cend(), first) ? count : -1;
}

void RecordLayer::update(const QList<DrawObject>& records, int begin, int end, const State& start,
                         const DrawRecord& draw)
{
    end = std::max(begin, end);
    const int have = heldPrefix(records, begin, end, start);
    if (have == end - begin)
        return;
    if (have < 0 && start == startState && redrawChanged(records, begin, end, draw)) {
        held = records.mid(begin, end - begin);
        return;
    }
    if (have < 0) {
        held.clear();
        before.clear();
        extents.clear();
        startState = start;
        endState = start;
        if (!backdrop.isNull() && !picture.isNull())
            picture = backdrop.copy();
        else if (!painted.isEmpty())
            picture.fill(Qt::transparent);
        painted = QRect();
    }
    drawRecords(records, begin + std::max(0, have), end, draw);
    held = records.mid(begin, end - begin);
}

void RecordLayer::drawRecords(const QList<DrawObject>& records, int begin, int end,
                              const DrawRecord& draw)
{
    if (begin >= end || logicalSize.isEmpty())
        return;
    if (picture.isNull() && !backdrop.isNull()) {
        picture = backdrop.copy();
    } else if (picture.isNull()) {
        picture = QImage(logicalSize * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(pixelRatio);
        picture.fill(Qt::transparent);
    }
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    endState.applyTo(p);
    for (int i = begin; i < end; ++i) {
        before.append(endState);
        draw(p, records.at(i));
        endState = State::of(p);
    }
    p.end();
    painted = backdrop.isNull() ? opaqueBounds(picture, picture.rect()) : picture.rect();
}

bool RecordLayer::redrawChanged(const QList<DrawObject>& records, int begin, int end,
                                const DrawRecord& draw)
{
    const int count = end - begin;
    if (!extent || held.size() != count || before.size() != count || picture.isNull() ||
        pixelRatio != 1.0)
        return false;
    // The extents of the held records, measured once (texts are costly).
    if (extents.size() != count) {
        extents.resize(count);
        for (int i = 0; i < count; ++i)
            extents[i] = extent(held.at(i)).boundingRect();
    }
    QVector<int> changed;
    QRegion area;
    for (int i = 0; i < count; ++i) {
        const DrawObject& now = records.at(begin + i);
        if (held.at(i) == now)
            continue;
        changed << i;
        const QRegion becomes = extent(now);
        area |= extent(held.at(i)) | becomes;
        extents[i] = becomes.boundingRect();
    }
    area &= picture.rect();
    // Much of the picture changed: drawing everything costs about the same.
    qint64 pixels = 0;
    for (const QRect& box : area)
        pixels += qint64(box.width()) * box.height();
    if (pixels * 4 > qint64(picture.width()) * picture.height())
        return false;

    // The records over the area are drawn whole on a blank picture of the
    // same size (a clip or another origin would round some edges
    // differently), and the area is copied from there.
    QImage scratch = blankLike(picture);
    if (scratch.isNull())
        return false;
    // Over a backdrop the records are drawn on it: it goes under the area.
    if (!backdrop.isNull()) {
        for (const QRect& box : area) {
            const qsizetype offset = qsizetype(box.left()) * sizeof(QRgb);
            const qsizetype bytes = qsizetype(box.width()) * sizeof(QRgb);
            for (int y = box.top(); y <= box.bottom(); ++y)
                std::memcpy(scratch.scanLine(y) + offset, backdrop.constScanLine(y) + offset,
                            bytes);
        }
    }
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    int next = 0;
    for (int i = 0; i < count; ++i) {
        const DrawObject& r = records.at(begin + i);
        const bool isChanged = next < changed.size() && changed.at(next) == i;
        next += isChanged;
        // A changed record is drawn even outside the area to learn the state
        // it leaves.
        if (!isChanged && !area.intersects(extents.at(i)))
            continue;
        before.at(i).applyTo(p);
        draw(p, r);
        const State after = i + 1 < count ? before.at(i + 1) : endState;
        // The records above would start from another state.
        if (isChanged && State::of(p) != after)
            return false;
    }
    p.end();
    for (const QRect& box : area) {
        const qsizetype offset = qsizetype(box.left()) * sizeof(QRgb);
        const qsizetype bytes = qsizetype(box.width()) * sizeof(QRgb);
        for (int y = box.top(); y <= box.bottom(); ++y)
            std::memcpy(picture.scanLine(y) + offset, scratch.constScanLine(y) + offset, bytes);
    }
    if (!area.isEmpty() && backdrop.isNull())
        painted |= opaqueBounds(picture, area.boundingRect());
    return true;
}

void RecordLayer::drawOn(QPainter& p) const
{
    if (painted.isEmpty())
        return;
    p.setOpacity(1.0);
    if (pixelRatio == 1.0)
        p.drawImage(painted.topLeft(), picture, painted);
    else
        p.drawImage(QPointF(0, 0), picture);
}

void RecordLayer::setBackdrop(const QImage& image)
{
    if (image.cacheKey() == backdropKey && image.isNull() == backdrop.isNull())
        return;
    release();
    backdropKey = image.cacheKey();
    backdrop = image.isNull() || image.format() == QImage::Format_ARGB32_Premultiplied
                   ? image
                   : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void RecordLayer::release()
{
    held.clear();
    before.clear();
    extents.clear();
    picture = QImage();
    painted = QRect();
    startState = State();
    endState = State();
}
