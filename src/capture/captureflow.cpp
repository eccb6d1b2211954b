// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/captureflow.h"

#include <QFileInfo>

QRect CaptureFlow::selectedRect(const QPoint& p1, const QPoint& p2, const QRect& desktop)
{
    const QPoint a = p1 - desktop.topLeft();
    const QPoint b = p2 - desktop.topLeft();
    // Both end pixels belong to the selection, as the overlay shows it.
    const QRect part = QRect(a, b).normalized().intersected(QRect(QPoint(0, 0), desktop.size()));
    if (part.width() > 10 && part.height() > 10)
        return part;
    return {};
}

bool CaptureFlow::isDroppableImage(const QString& path)
{
    const QString suffix = QFileInfo(path).completeSuffix();
    return suffix == QLatin1String("gif") || suffix == QLatin1String("png") ||
           suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpg");
}

QPixmap CaptureFlow::loadImage(const QString& path)
{
    QPixmap image(path);
    if (image.isNull() || image.width() <= 9 || image.height() <= 9)
        return {};
    return image;
}
