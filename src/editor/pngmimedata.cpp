// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/pngmimedata.h"

#include "core/pngencoder.h"

namespace {
// The PNG is offered under this type whatever types Qt derives from the image data.
const QString pngType = QStringLiteral("image/png");
} // namespace

PngMimeData::PngMimeData(const QImage& picture)
{
    setImageData(picture);
}

bool PngMimeData::hasFormat(const QString& mimeType) const
{
    return mimeType == pngType || QMimeData::hasFormat(mimeType);
}

QStringList PngMimeData::formats() const
{
    QStringList all = QMimeData::formats();
    // Qt's own list is kept; PNG is put first only when Qt does not already list it.
    if (!all.contains(pngType))
        all.prepend(pngType);
    return all;
}

QVariant PngMimeData::retrieveData(const QString& mimeType, QVariant::Type type) const
{
    if (mimeType != pngType)
        return QMimeData::retrieveData(mimeType, type);
    // The PNG is encoded lazily on the first request and cached in the mutable member, so later
    // requests reuse the same bytes.
    if (png.isEmpty())
        png = PngEncoder().encode(qvariant_cast<QImage>(imageData()));
    return png;
}
