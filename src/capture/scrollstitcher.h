// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QVector>

// Joins the frames of a scrolled view into one tall picture. Each frame is
// matched against the one before: the rows at its top and bottom that did
// not change are fixed parts of the view (a header, a sticky bar), the rows
// between them moved up by a shift found by exact comparison of whole rows.
// Only the rows new to each frame are kept; the frames themselves are not.
class ScrollStitcher {
public:
    enum class Step {
        // The frame brought new rows (or was the first).
        Added,
        // The frame equals the one before: the content does not move any more.
        Unchanged,
        // No shift makes the frame agree with the one before: it is not used.
        NoOverlap,
        // The picture reached the height limit.
        Full,
    };

    // maxHeight: the tallest picture the stitcher makes (0: no limit).
    explicit ScrollStitcher(int maxHeight = 0);
    ~ScrollStitcher();
    ScrollStitcher(const ScrollStitcher&) = delete;
    ScrollStitcher& operator=(const ScrollStitcher&) = delete;

    // frame: all frames of one stitching have the same size.
    Step add(const QImage& frame);
    // The height the picture has so far, fixed parts included.
    int height() const;
    // The shift found for the last frame that brought rows; 0 before.
    int lastShift() const { return shift; }
    // The picture: the first frame's header, what scrolled, the last
    // frame's footer; at most maxHeight rows (cut at the bottom). The
    // stitcher is empty afterwards.
    QImage take();

private:
    using Hashes = QVector<uint>;
    static Hashes rowHashes(const QImage& frame, int skipRight);
    bool rowsEqual(const QImage& a, int rowA, const QImage& b, int rowB, int skipRight) const;
    int findShift(const QImage& frame, const Hashes& hashes, int top, int bottom,
                  int skipRight) const;
    void commit(const QImage& frame, int from, int to);

    int maxHeight;
    QImage previous;
    Hashes previousHashes;
    // Rows of the picture made so far, in order; the previous frame's rows
    // from `end` on are not among them yet. With a height limit they go
    // straight into one block of maxHeight rows, of which only the rows
    // written take memory, and that becomes the picture; without one (or
    // where the block cannot be had) they are kept as strips and put
    // together at the end.
    uchar* block = nullptr;
    int blockWidth = 0;
    QList<QImage> strips;
    int stripRows = 0;
    int end = -1;
    int shift = 0;
};
