// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/handover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QThread>
#include <cstdio>

namespace {

// Replaces target with a copy of source, keeping source's permissions. The
// data goes to a temporary file in target's folder that is renamed over
// target only once it is complete.
bool replaceFile(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes to a temporary file and renames it over target only on commit.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    // The file is read in 64 KiB chunks; an empty read ends the loop both at the end of the file
    // and on a read error, which the check below tells apart.
    while (!(chunk = in.read(1 << 16)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            // After cancelWriting, commit returns false and target is left as it was.
            out.cancelWriting();
            break;
        }
    }
    if (in.error() != QFileDevice::NoError)
        out.cancelWriting();
    // Permissions are copied before commit, so the renamed file has them from the start.
    out.setPermissions(in.permissions());
    return out.commit();
}

// The absolute path with symbolic links resolved as far as it exists.
QString resolved(const QString& path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QStringList rest;
    // This walks up past the parts that do not exist yet. For example, /opt/app/new/bin with only
    // /opt/app existing gives rest = [new, bin]; base is /opt/app with its links resolved, and
    // "/new/bin" is then appended to it.
    while (!info.exists() && !info.isRoot() && !info.fileName().isEmpty()) {
        rest.prepend(info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    QString base = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    for (const QString& part : rest)
        base += (base.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + part;
    return base;
}

bool isInside(const QString& path, const QString& folder)
{
    // The trailing slash keeps /opt/app2 from counting as inside /opt/app.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

} // namespace

StartMode parseStartMode(const QStringList& args)
{
    StartMode mode;
    // Only exactly ["update", non-empty target] starts a handover; any other arguments keep
    // StartMode's default kind.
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

bool copyRecursively(const QString& source, const QString& target, const QStringList& skipNames)
{
    const QFileInfo info(source);
    if (!info.isDir())
        return replaceFile(source, target);
    const QFileInfo targetInfo(target);
    // mkdir creates a single level, so the parent must exist. A failure here is not checked, but
    // the copies into the folder then fail and make ok false.
    if (!targetInfo.exists())
        QDir(targetInfo.absolutePath()).mkdir(targetInfo.fileName());
    bool ok = true;
    const QStringList entries = QDir(source).entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (skipNames.contains(name))
            continue;
        // skipNames applies only at the top level, because the recursive call passes none. ok
        // comes after the call, so one failure does not stop the other entries from being copied.
        ok = copyRecursively(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name) &&
             ok;
    }
    return ok;
}

namespace Handover {

QString refusal(const QString& source, const QString& target)
{
    const QString s = resolved(source), t = resolved(target);
    // Paths are compared after resolving, so a symbolic link or ".." cannot hide that the two are
    // the same folder or that one lies inside the other.
    if (t == s)
        return QStringLiteral("%1 is the folder this program runs from").arg(target);
    if (isInside(t, s))
        return QStringLiteral("%1 lies inside the folder this program runs from (%2)")
            .arg(target, source);
    if (isInside(s, t))
        return QStringLiteral("the folder this program runs from (%2) lies inside %1")
            .arg(target, source);
    return {};
}

int run(const QString& source, const QString& target, int settleMs)
{
    const QString refused = refusal(source, target);
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "zorvane update: refused, nothing was copied: %s\n",
                     qPrintable(refused));
        return 1;
    }
    if (settleMs > 0)
        QThread::msleep(static_cast<unsigned long>(settleMs));
    // The marker belongs to the extraction folder, not to the installation.
    const bool ok = copyRecursively(source, target, {QLatin1String(extractionMarker)});
    // The new copy is started whether or not the copy succeeded; its argument tells parseStartMode
    // which outcome to report.
    QProcess::startDetached(
        target + QLatin1Char('/') + QLatin1String(executableName),
        {ok ? QStringLiteral("update_completed") : QStringLiteral("update_failed")});
    // Only the updater's own extraction folder may go; run from anywhere
    // else (an installation, a build tree) the source is left alone.
    const QDir src(source);
    // The source is removed only when the marker file is present and the source's path differs
    // from target.
    if (QFileInfo(src.filePath(QLatin1String(extractionMarker))).isFile() &&
        QFileInfo(src.absolutePath()) != QFileInfo(target))
        QDir(source).removeRecursively();
    // The return value is 0 even when the copy failed; that outcome reaches the user through the
    // started program's argument.
    return 0;
}

} // namespace Handover
