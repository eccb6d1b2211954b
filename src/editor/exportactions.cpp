// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/exportactions.h"

#include "core/appsettings.h"
#include "core/dialogs.h"
#include "core/exportfiles.h"
#include "core/picturesaver.h"
#include "core/pngencoder.h"
#include "editor/pngmimedata.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

// The texts keep the translation context "Screenshot" of the editor window
// where they are shown.
namespace {

// Used for every path shown in a message, so the user sees the platform's own separators.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The values the name pattern fills in: the time of the call, the captured window's title (which
// may be empty) and the picture's pixel size.
FileNamePattern::Fields fieldsFor(const QImage& picture, const QString& title)
{
    return {QDateTime::currentDateTime(), title, picture.size()};
}

} // namespace

ExportActions::ExportActions(QWidget* dialogParent, QObject* parent)
    : QObject(parent), dialogParent(dialogParent)
{
}

void ExportActions::warn(const QString& title, const QString& message)
{
    Dialogs::message(dialogParent, QMessageBox::Warning, title, message);
}

void ExportActions::copy(const QPixmap& picture)
{
    // The clipboard takes ownership of the new mime object and deletes it when it is replaced.
    QApplication::clipboard()->setMimeData(new PngMimeData(picture.toImage()),
                                           QClipboard::Clipboard);
}

bool ExportActions::save(const QPixmap& picture)
{
    const QString format = PictureSaver::format();
    const QString suffix = PictureSaver::suffix(format);
    // Created before the dialog opens. Its result is not checked: a folder that cannot be made
    // shows up as a failed write below, with its own message.
    QDir().mkpath(PictureSaver::folder());
    const QImage image = picture.toImage();
    QString name = Dialogs::saveFileName(
        dialogParent, QCoreApplication::translate("Screenshot", "Save As"),
        PictureSaver::proposal(fieldsFor(image, pictureTitle)),
        QCoreApplication::translate("Screenshot", "%1 Files (*.%2);;All Files (*)")
            .arg(suffix.toUpper(), suffix));
    if (name.isEmpty())
        return false;
    // The name gets the chosen format's suffix by default, so a name typed without one still
    // matches the format it is written in.
    name = ExportFiles::withDefaultSuffix(name, suffix);
    QString error;
    // The dialog asked before a file was replaced.
    if (PictureSaver::write(image, name, format, PictureSaver::quality(), true, &error)) {
        // Set only after a successful write, so savedPath() never names a file that failed or a
        // dialog that was cancelled.
        lastSaved = name;
        emit saved(name);
        return true;
    }
    warn(QCoreApplication::translate("Screenshot", "Save As"), error);
    return false;
}

QString ExportActions::saveToFolder(const QImage& picture, const QString& title, QString* error)
{
    return PictureSaver::saveNew(picture, fieldsFor(picture, title), error);
}

bool ExportActions::quickSave(const QPixmap& picture)
{
    QString error;
    // Uses the same title as save(), so both build names from the same pattern fields.
    const QString path = saveToFolder(picture.toImage(), pictureTitle, &error);
    if (path.isEmpty()) {
        warn(QCoreApplication::translate("Screenshot", "Save"), error);
        return false;
    }
    lastSaved = path;
    emit quickSaved(path);
    return true;
}

bool ExportActions::openInExternalEditor(const QPixmap& picture)
{
    const QString editor = AppSettings::text(Keys::externalEditor);
    // With no external editor set, this fails silently and the caller decides what to do; every
    // later failure shows a message.
    if (editor.isEmpty())
        return false;
    // Empty when the temporary folder does not exist.
    const QString path =
        ExportFiles::editorTempPath(QStandardPaths::writableLocation(QStandardPaths::TempLocation),
                                    QDateTime::currentDateTime());
    const QString title = QCoreApplication::translate("Screenshot", "External editor");
    QString error;
    if (path.isEmpty()) {
        warn(title,
             QCoreApplication::translate(
                 "Screenshot", "There is no folder for temporary files to save the picture to."));
        return false;
    }
    // The temporary folder is shared: the picture is for its owner only.
    if (!ExportFiles::savePng(picture, path, true, &error)) {
        warn(title,
             QCoreApplication::translate("Screenshot", "The picture could not be saved to %1:\n%2")
                 .arg(native(path), error));
        return false;
    }
    // If the start fails, the temporary PNG is kept, and the message gives its path so the work is
    // not lost.
    if (!QProcess::startDetached(editor, {path})) {
        warn(title, QCoreApplication::translate("Screenshot",
                                                "The external editor %1 could not be started. "
                                                "The picture was saved to %2.")
                        .arg(native(editor), native(path)));
        return false;
    }
    return true;
}

QString ExportActions::writeTemporaryPng(const QPixmap& picture)
{
    // Empty encoder output is rejected by the other overload as a failed write, so it is reported
    // like any other write error.
    return writeTemporaryPng(PngEncoder().encode(picture.toImage()));
}

QString ExportActions::writeTemporaryPng(const QByteArray& png)
{
    const QString title = QCoreApplication::translate("Screenshot", "Upload");
    const QString failed = QCoreApplication::translate(
        "Screenshot",
        "The picture could not be written to the folder for temporary files %1 for the "
        "upload:\n%2");
    // Empty when the folder named by the environment does not exist; a
    // relative name would then land in the current folder.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        warn(title,
             failed.arg(native(qEnvironmentVariable("TMPDIR")),
                        QCoreApplication::translate("Screenshot", "The folder does not exist.")));
        return {};
    }
    // A fresh file of its own for every upload, so that two uploads can
    // never send each other's picture; QTemporaryFile creates it 0600.
    QTemporaryFile file(folder + QStringLiteral("/screenshot_XXXXXX.png"));
    // The file must outlive this object, because the caller uploads it after return and owns its
    // removal.
    file.setAutoRemove(false);
    // Saved only when the file opened, there were bytes to write and every byte was written. For
    // example, 1000 bytes with 999 written counts as failed.
    bool saved = file.open() && !png.isEmpty() && file.write(png) == png.size();
    // The flush runs even after a failed write, and a failed flush turns a good write into a
    // failure.
    saved = file.flush() && saved;
    // The reason and the name are taken before close, while the file still holds them.
    const QString reason = file.errorString();
    const QString path = file.fileName();
    file.close();
    if (saved)
        return path;
    // A partly written file is removed, so a failed upload leaves nothing in the shared folder.
    if (!path.isEmpty())
        QFile::remove(path);
    warn(title, failed.arg(native(folder), reason));
    return {};
}
