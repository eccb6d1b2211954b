// SPDX-License-Identifier: GPL-3.0-or-later
#include "handover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

StartMode parseStartMode(const QStringList& args)
{
    StartMode mode;
    if (args.size() == 2 && args.at(0) == QLatin1String("update") && !args.at(1).isEmpty()) {
        mode.kind = StartMode::Handover;
        mode.target = args.at(1);
    } else if (args.size() == 1 && args.at(0) == QLatin1String("update_completed")) {
        mode.kind = StartMode::UpdateCompleted;
    } else if (args.size() == 1 && args.at(0) == QLatin1String("update_failed")) {
        mode.kind = StartMode::UpdateFailed;
    }
    return mode;
}

bool copyRecursively(const QString& source, const QString& target)
{
    const QFileInfo info(source);
    if (!info.isDir()) {
        if (QFileInfo::exists(target))
            QFile::remove(target);
        return QFile::copy(source, target);
    }
    const QFileInfo targetInfo(target);
    if (!targetInfo.exists())
        QDir(targetInfo.absolutePath()).mkdir(targetInfo.fileName());
    bool ok = true;
    const QStringList entries = QDir(source).entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries)
        ok = copyRecursively(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name) &&
             ok;
    return ok;
}

namespace Handover {

bool run(const QString& source, const QString& target, int settleMs)
{
    if (settleMs > 0)
        QThread::msleep(static_cast<unsigned long>(settleMs));
    const bool ok = copyRecursively(source, target);
    QProcess::startDetached(
        target + QLatin1Char('/') + QLatin1String(executableName),
        {ok ? QStringLiteral("update_completed") : QStringLiteral("update_failed")});
    // Only the updater's own extraction folder may go; run from anywhere
    // else (an installation, a build tree) the source is left alone.
    const QDir src(source);
    if (QFileInfo(src.filePath(QLatin1String(extractionMarker))).isFile() &&
        QFileInfo(src.absolutePath()) != QFileInfo(target))
        QDir(source).removeRecursively();
    return ok;
}

} // namespace Handover
