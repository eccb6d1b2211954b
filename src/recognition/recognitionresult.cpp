// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/recognitionresult.h"

#include "core/weblink.h"

// Codes [a, b] with text " hi\n" give "a\nb\nhi". Blank text adds nothing, so an empty result
// gives "".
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
    // Goes through the codes in order; the first one WebLink::parse turns into a valid URL wins.
    for (const QString& code : codes) {
        const QUrl url = WebLink::parse(code);
        if (url.isValid())
            return url;
    }
    return QUrl();
}
