// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exportfiles.h"

#include "core/pngencoder.h"

#include <QFileInfo>
#include <QPixmap>
#include <QSaveFile>

QString ExportFiles::saveFolder(const QString& desktop)
{
    // The result ends in a slash, so a file name can be appended directly.
    return desktop + QStringLiteral("/Zorvane/");
}

QString ExportFiles::saveProposal(const QString& desktop)
{
    return saveProposal(desktop, QStringLiteral("screenshot"), QStringLiteral("png"));
}

QString ExportFiles::saveProposal(const QString& desktop, const QString& stem,
                                  const QString& suffix)
{
    const QString folder = saveFolder(desktop);
    const auto name = [&](int n) {
        return folder + stem + QString::number(n) + QLatin1Char('.') + suffix;
    };
    QString proposal = name(1);
    // Tries stem1, stem2 and so on, stopping at the first free name. If every number up to
    // lastProposal is taken, the name numbered lastProposal is returned.
    for (int n = 2; QFileInfo::exists(proposal) && n <= lastProposal; ++n)
        proposal = name(n);
    return proposal;
}

QString ExportFiles::editorTempPath(const QString& tempDir, const QDateTime& now)
{
    // An empty tempDir gives an empty path.
    if (tempDir.isEmpty())
        return {};
    const QString stem = tempDir + QStringLiteral("/screenshot_") +
                         now.toString(QStringLiteral("dd-MM-yyyy_hh-mm-ss"));
    QString path = stem + QStringLiteral(".png");
    // Taken names get "_2", "_3" and so on. A dangling symlink also counts as taken, since
    // exists() follows links and isSymLink() does not.
    for (int n = 2; QFileInfo(path).exists() || QFileInfo(path).isSymLink(); ++n)
        path = stem + QStringLiteral("_%1.png").arg(n);
    return path;
}

QString ExportFiles::withDefaultSuffix(const QString& name, const QString& suffix)
{
    // A suffix is added only when there is none: "shot" and "shot." both become "shot.png", while
    // "shot.jpg" is left alone.
    if (!QFileInfo(name).suffix().isEmpty())
        return name;
    return name.endsWith(QLatin1Char('.')) ? name + suffix : name + QLatin1Char('.') + suffix;
}

bool ExportFiles::savePng(const QPixmap& picture, const QString& path, bool ownerOnly,
                          QString* error)
{
    // Stores the reason when the caller asked for one and returns false, so each failure below is
    // a single return.
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (picture.isNull())
        return fail(QStringLiteral("no picture"));
    // The data goes to a temporary file beside the target that replaces it
    // only after everything was written: a full disk or a vanished folder
    // never leaves a truncated picture behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Permissions are set on the temporary file before any data goes in, so an owner-only picture
    // is never readable by others.
    if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(file.errorString());
    // On an encoding failure the reason is taken first, then cancelWriting() discards the
    // temporary file, so the target keeps its old content.
    if (!PngEncoder().write(picture.toImage(), &file)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
