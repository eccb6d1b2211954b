// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

class QMimeData;

// A picture taken from what was copied: PNG or JPEG data, another image type
// Qt reads, or a copied image file (a local file in text/uri-list).
namespace ClipboardPicture {

// The picture in data; null when it holds none.
QImage read(const QMimeData* data);
// The picture on the desktop's clipboard.
QImage fromClipboard();

} // namespace ClipboardPicture
