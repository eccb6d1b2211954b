// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/previewplayerloader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QThreadPool>

#include <mutex>

namespace {

QString pluginPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') +
           QLatin1String(PreviewPlayerLoader::fileName);
}

} // namespace

PreviewPlayer* PreviewPlayerLoader::create(Qt::WindowFlags flags)
{
    // The loader stays: the plugin is needed again for the next preview.
    static QPluginLoader loader;
    if (loader.fileName().isEmpty())
        loader.setFileName(pluginPath());
    auto* factory = qobject_cast<PreviewPlayerFactory*>(loader.instance());
    if (!factory) {
        qDebug() << "preview player:" << loader.errorString();
        return nullptr;
    }
    return factory->create(flags);
}

void PreviewPlayerLoader::prepare()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QString path = pluginPath();
        QThreadPool::globalInstance()->start([path] {
            // Loaded libraries stay loaded; the player's own loading later
            // finds them. Each step is only a head start: a failure here is
            // met again, and told, when the preview is made.
            QLibrary(path).load();
            QLibrary(QLibraryInfo::location(QLibraryInfo::PluginsPath) +
                     QStringLiteral("/mediaservice/libgstmediaplayer.so"))
                .load();
            // The media framework starts once per process, on any thread;
            // it reads (or first makes) its plugin registry then.
            using Init = int (*)(int*, char***, void**);
            if (const auto init = reinterpret_cast<Init>(
                    QLibrary(QStringLiteral("gstreamer-1.0"), 0).resolve("gst_init_check")))
                init(nullptr, nullptr, nullptr);
        });
    });
}
