// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clipboardpicture.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace {

// Read by the named format only: a guessing reader would hand outside bytes
// to every image plugin on the machine.
QImage decode(QByteArray bytes, const char* format)
{
    // The buffer needs a modifiable array that outlives the reader, which is why the bytes are
    // taken by value and read from this local copy.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The reader format follows the lower-case suffix alone. Any other suffix, or none, returns a null
// image without opening the file, and a file whose content does not match its suffix fails to
// read.
QImage fromFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray format;
    if (suffix == QLatin1String("png"))
        format = "png";
    else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        format = "jpeg";
    else if (suffix == QLatin1String("gif") || suffix == QLatin1String("bmp"))
        format = suffix.toLatin1();
    else
        return {};
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

// Tries PNG, then JPEG, then local files from a uri list, then Qt's own image data. A format that
// is offered but fails to decode falls through to the next one.
QImage ClipboardPicture::read(const QMimeData* data)
{
    if (!data)
        return {};
    const QStringList formats = data->formats();
    if (formats.contains(QLatin1String("image/png"))) {
        const QImage png = decode(data->data(QStringLiteral("image/png")), "png");
        if (!png.isNull())
            return png;
    }
    if (formats.contains(QLatin1String("image/jpeg"))) {
        const QImage jpeg = decode(data->data(QStringLiteral("image/jpeg")), "jpeg");
        if (!jpeg.isNull())
            return jpeg;
    }
    if (formats.contains(QLatin1String("text/uri-list"))) {
        // Read as the list's lines: "#" starts a comment.
        const QList<QByteArray> lines = data->data(QStringLiteral("text/uri-list")).split('\n');
        for (const QByteArray& line : lines) {
            // Trimming drops the carriage return of CRLF-separated lists. Remote URLs are skipped,
            // so nothing is fetched from the network.
            const QUrl url = QUrl::fromEncoded(line.trimmed());
            if (line.startsWith('#') || !url.isLocalFile())
                continue;
            const QImage file = fromFile(url.toLocalFile());
            if (!file.isNull())
                return file;
        }
    }
    // The platform's image conversion is the last resort, after every format read with a fixed
    // decoder.
    if (data->hasImage())
        return qvariant_cast<QImage>(data->imageData());
    return {};
}

QImage ClipboardPicture::fromClipboard()
{
    return read(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
}
