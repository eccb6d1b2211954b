// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/imagelabel.h"

#include "files/thumbnailloader.h"

#include <QBuffer>
#include <QEvent>
#include <QDesktopServices>
#include <QImageReader>
#include <QMovie>
#include <QNetworkReply>
#include <QUrl>

namespace {
constexpr int side = 200;
}

ImageLabel::ImageLabel(ThumbnailLoader* loader, QWidget* parent) : QLabel(parent), loader(loader)
{
    setMaximumSize(side, side);
    setAlignment(Qt::AlignCenter);
    if (loader)
        setMovie(loader->loadingMovie());
    setCursor(Qt::PointingHandCursor);
}

void ImageLabel::loadImage(const QString& url)
{
    if (url.isEmpty())
        showNoPreview();
    else if (loader)
        loader->request(this, QUrl(url));
}

void ImageLabel::showNoPreview()
{
    // A thumbnail that will not come (gone, refused, not a picture) must not
    // look like one still on its way.
    setMovie(nullptr);
    image = QPixmap();
    noPreview = true;
    setText(tr("No preview"));
}

void ImageLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && noPreview)
        setText(tr("No preview"));
    QLabel::changeEvent(event);
}

void ImageLabel::loadImageFinished(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError)
        return showNoPreview();
    QBuffer body;
    body.setData(reply->readAll());
    body.open(QIODevice::ReadOnly);
    QImageReader reader(&body);
    // A picture larger than the label is decoded straight at the size it is
    // shown, so no full-size copy is ever held.
    const QSize full = reader.size();
    const QSize target = full.scaled(size(), Qt::KeepAspectRatio);
    if (full.isValid() && (full.width() > 2 * width() || full.height() > 2 * height()))
        reader.setScaledSize(target * 2);
    QImage decoded = reader.read();
    if (decoded.isNull())
        return showNoPreview();
    if (decoded.size() != decoded.size().scaled(size(), Qt::KeepAspectRatio))
        decoded = decoded.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Converted in place and handed over, so no second copy is made.
    decoded.convertTo(decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
    image = QPixmap::fromImage(std::move(decoded));
    setPixmap(image);
}

void ImageLabel::mousePressEvent(QMouseEvent*) {}

void ImageLabel::mouseReleaseEvent(QMouseEvent*)
{
    // The link comes from the server: only web links reach the browser, never
    // a local file or another program's scheme.
    const QUrl url(link, QUrl::StrictMode);
    if (url.isValid() &&
        (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        QDesktopServices::openUrl(url);
}
