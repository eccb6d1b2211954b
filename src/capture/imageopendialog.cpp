// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/imageopendialog.h"

#include "core/appsettings.h"
#include "core/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QStringList>

QString ImageOpenDialog::ask(QWidget* parent)
{
    const QString path = Dialogs::openFileName(
        parent, QCoreApplication::translate("Screenshot", "Open Image"), startFolder(), filter());
    // Only a chosen file updates the folder, stored as an absolute path; a cancel leaves the last
    // one as it was.
    if (!path.isEmpty())
        AppSettings::setValue(Keys::lastOpenFolder, QFileInfo(path).absolutePath());
    return path;
}

QString ImageOpenDialog::filter()
{
    // The usual formats first, then whatever else the image plugins read.
    QStringList suffixes;
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    // These six come first, in this order, and each only when a plugin reads it.
    for (const char* usual : {"png", "jpg", "jpeg", "bmp", "gif", "webp"})
        if (readable.contains(usual))
            suffixes << QLatin1String(usual);
    for (const QByteArray& format : readable) {
        const QString suffix = QString::fromLatin1(format).toLower();
        // Lower-cased and skipped when already listed, so no format appears twice.
        if (!suffixes.contains(suffix))
            suffixes << suffix;
    }
    for (QString& suffix : suffixes)
        suffix.prepend(QLatin1String("*."));
    // With suffixes png and jpg this gives "Image Files (*.png *.jpg);;Zorvane projects
    // (*.zorvane)" untranslated, ";;" separating the two filters.
    return QCoreApplication::translate("Screenshot", "Image Files (%1)")
               .arg(suffixes.join(QLatin1Char(' '))) +
           QStringLiteral(";;") +
           QCoreApplication::translate("CaptureController", "Zorvane projects (*.zorvane)");
}

QString ImageOpenDialog::startFolder()
{
    const QString last = AppSettings::text(Keys::lastOpenFolder);
    // A remembered folder that no longer exists falls back to Pictures.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}
