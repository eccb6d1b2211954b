// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordlayer.h"

#include <QPainter>
#include <algorithm>

namespace {

bool transparentRow(const QRgb* row, int from, int to)
{
    QRgb any = 0;
    for (int x = from; x < to; ++x)
        any |= row[x];
    return any == 0;
}

// The smallest rectangle holding every pixel of a premultiplied picture
// that is not fully transparent (premultiplied: transparent is all zero).
QRect opaqueBounds(const QImage& picture)
{
    const int w = picture.width();
    const int h = picture.height();
    const auto row = [&picture](int y) {
        return reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    };
    int top = 0;
    while (top < h && transparentRow(row(top), 0, w))
        ++top;
    if (top == h)
        return {};
    int bottom = h - 1;
    while (transparentRow(row(bottom), 0, w))
        --bottom;
    int left = w;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const QRgb* line = row(y);
        int x = 0;
        while (x < left && line[x] == 0)
            ++x;
        left = std::min(left, x);
        x = w - 1;
        while (x > right && line[x] == 0)
            --x;
        right = std::max(right, x);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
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
    if (have < 0) {
        held.clear();
        startState = start;
        endState = start;
        if (!painted.isEmpty())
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
    if (picture.isNull()) {
        picture = QImage(logicalSize * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(pixelRatio);
        picture.fill(Qt::transparent);
    }
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    endState.applyTo(p);
    for (int i = begin; i < end; ++i)
        draw(p, records.at(i));
    endState = State::of(p);
    p.end();
    painted = opaqueBounds(picture);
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

void RecordLayer::release()
{
    held.clear();
    picture = QImage();
    painted = QRect();
    startState = State();
    endState = State();
}
