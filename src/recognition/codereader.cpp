// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/codereader.h"

#include "recognition/recognitionengine.h"

QStringList CodeReader::read(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    QStringList texts = RecognitionEngine::scanCodes(gray);
    // Codes shown small on the screen (a module of one or two pixels) are
    // found once they are drawn larger.
    if (texts.isEmpty() && gray.width() * gray.height() <= 2000 * 2000)
        texts = RecognitionEngine::scanCodes(gray.scaled(gray.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return texts;
}
