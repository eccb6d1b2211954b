// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/previewplayerloader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPluginLoader>

PreviewPlayer* PreviewPlayerLoader::create(Qt::WindowFlags flags)
{
    // The loader stays: the plugin is needed again for the next preview.
    static QPluginLoader loader;
    if (loader.fileName().isEmpty())
        loader.setFileName(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QLatin1String(fileName));
    auto* factory = qobject_cast<PreviewPlayerFactory*>(loader.instance());
    if (!factory) {
        qDebug() << "preview player:" << loader.errorString();
        return nullptr;
    }
    return factory->create(flags);
}
