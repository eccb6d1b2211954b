// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/picturesaver.h"

#include "core/exportfiles.h"
#include "core/pngencoder.h"
#include "core/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("PictureSaver", source);
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// PNG goes through the project's own encoder; every other format goes through Qt's image plugins,
// with the quality setting applied.
bool encode(const QImage& picture, QIODevice* device, const QString& format, int quality)
{
    if (format == QLatin1String("png"))
        return PngEncoder().write(picture, device);
    QImageWriter writer(device, format.toLatin1());
    writer.setQuality(quality);
    // JPEG has no transparency; WebP keeps it.
    const QImage image =
        format == QLatin1String("jpeg") ? picture.convertToFormat(QImage::Format_RGB32) : picture;
    return writer.write(image);
}

} // namespace

QString PictureSaver::defaultFolder()
{
    return QDir::cleanPath(
        ExportFiles::saveFolder(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
}

// An empty or whitespace-only setting falls back to the default folder. Otherwise the path is
// resolved against the home folder, so "Pictures/shots" becomes home + "/Pictures/shots". Only a
// bare "~" or "~/..." is expanded, so "~bob" ends up as home + "/~bob". cleanPath drops "." and
// ".." parts and any trailing "/".
QString PictureSaver::folder()
{
    const QString chosen = SettingsStore::instance().text(Keys::saveFolder);
    if (chosen.trimmed().isEmpty())
        return defaultFolder();
    // "~" as a shell would read it.
    QString path = chosen;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(QDir(QDir::homePath()).absoluteFilePath(path));
}

QString PictureSaver::format()
{
    return SettingsStore::instance().text(Keys::imageFormat);
}

QString PictureSaver::suffix(const QString& format)
{
    return format == QLatin1String("jpeg") ? QStringLiteral("jpg") : format;
}

int PictureSaver::quality()
{
    return SettingsStore::instance().number(Keys::imageQuality);
}

// The title pattern replaces the setting only when the user kept the default pattern, the title
// switch is on and the title leaves something after safeTitle. A custom pattern is always used as
// written.
FileNamePattern PictureSaver::pattern(const QString& title)
{
    const SettingsStore& settings = SettingsStore::instance();
    const QString chosen = settings.text(Keys::fileNamePattern);
    if (chosen == QLatin1String(Keys::fileNamePattern.defaultText) &&
        settings.isOn(Keys::titleInFileName) && !FileNamePattern::safeTitle(title).isEmpty())
        return FileNamePattern(QStringLiteral("screenshot_{title}_{n}"));
    return FileNamePattern(chosen);
}

QString PictureSaver::proposal(const FileNamePattern::Fields& fields, const QString& ownSuffix)
{
    const QDir dir(folder());
    FileNamePattern names = pattern(fields.title);
    // A broken pattern still lets the dialog offer a name, by using the default one. saveNew
    // reports the problem instead.
    if (!names.problem().isEmpty())
        names = FileNamePattern(Keys::fileNamePattern.defaultText);
    const QString name = names.firstFree(
        fields, ownSuffix.isEmpty() ? suffix(format()) : ownSuffix,
        [&dir](const QString& n) { return dir.exists(n); }, ExportFiles::lastProposal, true);
    return dir.filePath(name);
}

QString PictureSaver::saveNew(const QImage& picture, const FileNamePattern::Fields& fields,
                              QString* error)
{
    const QString dirPath = folder();
    const FileNamePattern names = pattern(fields.title);
    if (!names.problem().isEmpty()) {
        *error = names.problem();
        return {};
    }
    // mkpath also succeeds when the folder is already there, so only a real creation failure stops
    // the save.
    if (!QDir().mkpath(dirPath)) {
        *error = text(QT_TRANSLATE_NOOP("PictureSaver", "The folder %1 could not be created."))
                     .arg(native(dirPath));
        return {};
    }
    const QDir dir(dirPath);
    const QString ext = suffix(format());
    const QString name = names.firstFree(
        fields, ext, [&dir](const QString& n) { return dir.exists(n); }, 1000000, false);
    // firstFree gives an empty name when no free one is found. For example, a pattern without {n}
    // yields a single name, and that file already exists.
    if (name.isEmpty()) {
        *error = text(QT_TRANSLATE_NOOP("PictureSaver",
                                        "The folder %1 already has a file named %2; it was "
                                        "left as it is. Add {n} to the file name pattern to "
                                        "number the pictures."))
                     .arg(native(dirPath), names.name(fields, ext));
        return {};
    }
    const QString path = dir.filePath(name);
    // overwrite is false here, so a file that appears under this name after firstFree checked is
    // still not replaced.
    if (!write(picture, path, format(), quality(), false, error))
        return {};
    return path;
}

// The checks run from cheapest to costliest, and the picture is encoded only once they all pass.
// PNG skips the plugin check because its encoder is built in, not a Qt plugin.
bool PictureSaver::write(const QImage& picture, const QString& path, const QString& format,
                         int quality, bool overwrite, QString* error)
{
    const QString dirPath = QFileInfo(path).absolutePath();
    const auto fail = [&](const QString& reason) {
        *error =
            text(QT_TRANSLATE_NOOP("PictureSaver", "The picture could not be saved to %1:\n%2"))
                .arg(native(path), reason);
        return false;
    };
    if (picture.isNull())
        return fail(text(QT_TRANSLATE_NOOP("PictureSaver", "There is no picture.")));
    if (!QFileInfo(dirPath).isDir())
        return fail(text(QT_TRANSLATE_NOOP("PictureSaver", "The folder does not exist.")));
    if (!QFileInfo(dirPath).isWritable())
        return fail(text(QT_TRANSLATE_NOOP("PictureSaver", "The folder cannot be written to.")));
    if (!overwrite && QFileInfo(path).exists())
        return fail(text(QT_TRANSLATE_NOOP("PictureSaver",
                                           "A file named %1 is there already; it was left as "
                                           "it is."))
                        .arg(QFileInfo(path).fileName()));
    if (format != QLatin1String("png") &&
        !QImageWriter::supportedImageFormats().contains(format.toLatin1()))
        return fail(text(QT_TRANSLATE_NOOP("PictureSaver",
                                           "This system cannot write %1 pictures (the Qt image "
                                           "format plugins are missing)."))
                        .arg(format.toUpper()));
    // A temporary file beside the target takes its name once complete.
    QTemporaryFile file(dirPath + QStringLiteral("/.zorvane-XXXXXX.part"));
    // The temporary file sits in the target's own folder, so the final rename stays on one
    // filesystem.
    if (!file.open())
        return fail(file.errorString());
    // Without the flush, buffered bytes that fail to reach the disk (a full disk) would go
    // unnoticed until close, after this check.
    const bool written = encode(picture, &file, format, quality) && file.flush();
    if (!written) {
        // When the device shows no error, the encoder itself failed.
        const QString reason =
            file.error() != QFileDevice::NoError
                ? file.errorString()
                : text(QT_TRANSLATE_NOOP("PictureSaver", "The picture could not be encoded."));
        return fail(reason);
    }
    // The temporary file is 0600; a saved picture gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The umask is read by setting it to 0 and restoring it at once, because there is no call that
    // only reads it. With a mask of 022 the group and others gain read but not write, giving
    // rw-r--r--. Others never get write here.
    QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadUser | QFileDevice::WriteUser;
    if (!(mask & S_IRGRP))
        mode |= QFileDevice::ReadGroup;
    if (!(mask & S_IWGRP))
        mode |= QFileDevice::WriteGroup;
    if (!(mask & S_IROTH))
        mode |= QFileDevice::ReadOther;
    // The mode is set before the rename, so the final name never shows up as 0600.
    file.setPermissions(mode);
    const QString temporary = file.fileName();
    file.close();
    // The user agreed to replace the file: rename() swaps it in at once.
    // Otherwise QFile::rename, which never replaces an existing file.
    const bool moved = overwrite ? ::rename(QFile::encodeName(temporary).constData(),
                                            QFile::encodeName(path).constData()) == 0
                                 : file.rename(path);
    // Without overwrite, an existing target means another file took the name after the check
    // above; the message says so. ::rename reports through errno, while QFile keeps its own
    // errorString.
    if (!moved) {
        const QString reason =
            !overwrite && QFileInfo(path).exists()
                ? text(QT_TRANSLATE_NOOP("PictureSaver", "A file named %1 is there already; "
                                                         "it was left as it is."))
                      .arg(QFileInfo(path).fileName())
            : overwrite ? QString::fromLocal8Bit(std::strerror(errno))
                        : file.errorString();
        return fail(reason);
    }
    // This runs only on success. After QFile::rename the object refers to the final name, so
    // auto-removal would delete the saved picture. On every earlier return, the destructor still
    // removes the leftover temporary file.
    file.setAutoRemove(false);
    return true;
}
