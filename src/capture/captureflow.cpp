// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/captureflow.h"

#include <QFileInfo>
#include <QStringList>

QRect CaptureFlow::selectedRect(const QPoint& p1, const QPoint& p2, const QRect& desktop)
{
    // Into image coordinates: with the desktop starting at (-1920, 0), the point (-1900, 10)
    // becomes (20, 10).
    const QPoint a = p1 - desktop.topLeft();
    const QPoint b = p2 - desktop.topLeft();
    // Both end pixels belong to the selection, as the overlay shows it.
    const QRect part = QRect(a, b).normalized().intersected(QRect(QPoint(0, 0), desktop.size()));
    // The selection is already cut to the grab and is kept only above 10 pixels both ways: (20,
    // 10) to (40, 30) is 21 by 21 and kept, while (20, 10) to (29, 100) is 10 wide and gives null.
    if (part.width() > 10 && part.height() > 10)
        return part;
    return {};
}

bool CaptureFlow::isDroppableImage(const QString& path)
{
    // Case counts, and everything after the first dot is the suffix: "shot.PNG" and "my.shot.png"
    // are both refused.
    const QString suffix = QFileInfo(path).completeSuffix();
    return suffix == QLatin1String("gif") || suffix == QLatin1String("png") ||
           suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpg");
}

bool CaptureFlow::isProject(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("zorvane"), Qt::CaseInsensitive) == 0;
}

QString CaptureFlow::rectText(const QRect& rect)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QRect CaptureFlow::rectFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return {};
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Each part is trimmed, so "10, 20, 300, 200" parses; any part that is not a whole number
        // gives null.
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    if (values[2] <= 0 || values[3] <= 0)
        return {};
    return QRect(values[0], values[1], values[2], values[3]);
}

QString CaptureFlow::titledStem(const QString& title)
{
    QString cleaned;
    // simplified() first turns every whitespace run into one space and drops it at both ends.
    for (const QChar c : title.simplified()) {
        const bool bad =
            c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c);
        cleaned += bad ? QLatin1Char('_') : c;
    }
    // Cut to 60, then trimmed again in case the cut ends on a space.
    cleaned = cleaned.left(60).trimmed();
    // No hidden files, no "." or "..".
    while (cleaned.startsWith(QLatin1Char('.')))
        cleaned.remove(0, 1);
    if (cleaned.isEmpty())
        return QStringLiteral("screenshot");
    return QStringLiteral("screenshot_") + cleaned + QLatin1Char('_');
}

QPixmap CaptureFlow::loadImage(const QString& path)
{
    QPixmap image(path);
    if (image.isNull() || image.width() <= 9 || image.height() <= 9)
        return {};
    return image;
}
