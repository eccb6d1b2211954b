// SPDX-License-Identifier: GPL-3.0-or-later
#include "captureflow.h"

#include <QFileInfo>

QRect CaptureFlow::selectedRect(const QPoint& p1, const QPoint& p2, const QRect& desktop)
{
    const QPoint a = p1 - desktop.topLeft();
    const QPoint b = p2 - desktop.topLeft();
    const int left = qMax(0, qMin(a.x(), b.x()));
    const int top = qMax(0, qMin(a.y(), b.y()));
    const int right = qMin(desktop.width(), qMax(a.x(), b.x()));
    const int bottom = qMin(desktop.height(), qMax(a.y(), b.y()));
    if (right - left > 10 && bottom - top > 10)
        return QRect(left, top, right - left, bottom - top);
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
