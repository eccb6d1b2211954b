// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QImage;
class QIODevice;

// PNG pictures written fast: the rows are filtered and compressed in bands
// on every core and joined into the one zlib stream the format wants, each
// band primed with the end of the one before so the file stays as small as
// a single pass makes it. Bands that are mostly flat colour go through
// zlib at the given level; busy ones (photographs) through ISA-L's fast
// deflate when the library is installed, else zlib's level 1. Opaque
// pictures are written as RGB, others as RGBA (not premultiplied); reading
// one back gives the same pixels.
class PngEncoder {
public:
    // zlib level for flat bands; 0 stores everything, 9 packs hardest.
    // Level 3 writes a 4K screenshot in well under half the time of the
    // usual level 6 for files a few per cent larger (bench/editor/png_bench).
    explicit PngEncoder(int level = 3) : level(level) {}

    QByteArray encode(const QImage& image) const;
    // False when the image is null or the device refuses the bytes.
    bool write(const QImage& image, QIODevice* device) const;

private:
    int level;
};
