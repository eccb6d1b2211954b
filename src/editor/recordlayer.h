// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/drawobject.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QVector>
#include <functional>

class QPainter;

// A run of records drawn once over transparency and kept while they stay the
// same, so that a repaint composites one picture instead of stroking every
// record again. The layer remembers the records it was drawn from (a copy,
// compared field by field) and the painter state it started from: whatever
// changes in either is noticed without being told. Given the extent of a
// record (every pixel its drawing can touch), a change that leaves the number
// of records and the state each leaves to the next as they were is drawn
// again only where the changed records were and are, with the records over
// that area.
class RecordLayer {
public:
    // What one record leaves to the next on the same painter: a line without
    // antialiasing switches it off for the rest of the pass, and the opacity
    // stays at what the last record set.
    struct State {
        bool antialiased = true;
        qreal opacity = 1.0;

        static State of(const QPainter& p);
        void applyTo(QPainter& p) const;
        bool operator==(const State& o) const
        {
            return antialiased == o.antialiased && opacity == o.opacity;
        }
        bool operator!=(const State& o) const { return !(*this == o); }
    };
    // Draws one record with the canvas's own drawing code on p.
    using DrawRecord = std::function<void(QPainter& p, const DrawObject& r)>;
    // The device pixels one record can touch when drawn on the layer.
    using Extent = std::function<QRegion(const DrawObject& r)>;

    // The records are drawn over a copy of image (of the layer's size, at
    // ratio 1) instead of transparency, so that those that blend with the
    // picture under them (multiply) come out right; the layer then covers
    // the picture whole. A null image: transparency again. Another image
    // than before drops what the layer holds.
    void setBackdrop(const QImage& image);
    bool hasBackdrop() const { return !backdrop.isNull(); }

    // Without an extent every change draws all records again.
    void setExtent(Extent extentOfRecord) { extent = std::move(extentOfRecord); }

    // The picture covers size (device-independent pixels) at ratio device
    // pixels per pixel; a different size or ratio drops what it holds.
    void setFormat(const QSize& size, qreal ratio);
    QSize size() const { return logicalSize; }
    qreal ratio() const { return pixelRatio; }

    // How many of records [begin, end) the layer holds when it holds their
    // first ones drawn from start; -1 when it holds anything else.
    int heldPrefix(const QList<DrawObject>& records, int begin, int end, const State& start) const;

    // Makes the layer hold records [begin, end) drawn from start: nothing to
    // draw when it does already, only the missing ones when it holds the
    // first ones, all of them again otherwise.
    void update(const QList<DrawObject>& records, int begin, int end, const State& start,
                const DrawRecord& draw);

    // Composites the picture at the origin of p at full opacity; nothing
    // when no record left a pixel.
    void drawOn(QPainter& p) const;
    // The state the last held record left (the start state when none).
    State end() const { return endState; }
    bool isEmpty() const { return held.isEmpty(); }

    // Forgets the records and frees the picture.
    void release();

private:
    void drawRecords(const QList<DrawObject>& records, int begin, int end, const DrawRecord& draw);
    // Draws the changed ones of records [begin, end), drawn before from the
    // same start state, again over the area they cover, with what lies over
    // it; false (nothing done that matters)
    // where only drawing everything again is right.
    bool redrawChanged(const QList<DrawObject>& records, int begin, int end,
                       const DrawRecord& draw);

    Extent extent;
    QList<DrawObject> held;
    // The state each held record started from.
    QVector<State> before;
    // The bounds of each held record's extent; empty until a change needs
    // them.
    QVector<QRect> extents;
    QImage picture;
    QImage backdrop;
    qint64 backdropKey = 0;
    QSize logicalSize;
    qreal pixelRatio = 1.0;
    State startState;
    State endState;
    // The device pixels that are not transparent; only they are composited.
    QRect painted;
};
