// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/recognitionresult.h"

QString RecognitionResult::combined() const
{
    QStringList parts = codes;
    const QString body = text.trimmed();
    if (!body.isEmpty())
        parts << body;
    return parts.join(QLatin1Char('\n'));
}

QUrl RecognitionResult::link() const
{
    for (const QString& code : codes) {
        const QUrl url(code.trimmed(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && !url.host().isEmpty() &&
            (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            return url;
    }
    return QUrl();
}
