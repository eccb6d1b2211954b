// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/weblink.h"

QUrl WebLink::parse(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url;
    return QUrl();
}
