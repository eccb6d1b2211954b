// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads started from the main window: the editor picture and any file.
#include "dialogs.h"
#include "editordocument.h"
#include "screenshot.h"
#include "uploadprogress.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>

namespace {

// Largest file "Send any file" accepts (100 MiB).
constexpr qint64 maxAnyFileSize = 104857600;
// Upload boxes stand this far from the right edge and stack upwards from
// the bottom in steps of this height.
constexpr int uploadBoxLeft = 320;
constexpr int uploadBoxStep = 120;

QRect primaryScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

void Screenshot::on_bt_upload_clicked()
{
    if (!doc->screenImage.isNull()) {
        const QPixmap picture = exportPicture();

        // A fresh file of its own for every upload, so that two uploads can
        // never send each other's picture.
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/screenshot_XXXXXX.png"));
        file.setAutoRemove(false);
        bool saved = file.open() && picture.save(&file, "PNG");
        saved = file.flush() && saved;
        const QString path = file.fileName();
        file.close();

        if (!saved) {
            if (!path.isEmpty())
                QFile::remove(path);
        } else {
            hide();
            auto* dialog = new UploadProgress(this);
            dialog->setTemporaryScreenshot(true);
            dialog->setTrayIcon(trayIcon);
            connect(dialog, &UploadProgress::uploadDone, this, &Screenshot::uploadDone);
            const QRect screen = primaryScreenGeometry();
            dialog->move(screen.width() - uploadBoxLeft, screen.height() - uploadBoxStep);
            dialog->uploadFile(path);
            ++activeUploads;
            dialog->show();
            dialog->setFocus(Qt::OtherFocusReason);
            dialog->raise();
            resetDocument();
        }
    }
    requestAnalyticsView(QStringLiteral("ec=EditorButtons&ea=Upload"));
}

void Screenshot::sendAnyFile()
{
    // "*" rather than "*.*": on this platform "*.*" would hide every file
    // without an extension.
    const QString path =
        Dialogs::openFileName(this, tr("Open File"), QString(), tr("Any Files (*)"));
    if (path.isEmpty())
        return;

    if (QFileInfo(path).size() > maxAnyFileSize) {
        Dialogs::message(nullptr, QMessageBox::Warning, QString(),
                         tr("You can't send file more then 100Mb. Sorry!"));
        return;
    }

    auto* dialog = new UploadProgress(this);
    dialog->setTrayIcon(trayIcon);
    connect(dialog, &UploadProgress::uploadDone, this, &Screenshot::uploadFileDone);
    const QRect screen = primaryScreenGeometry();
    dialog->move(screen.width() - uploadBoxLeft,
                 screen.height() - uploadBoxStep * (activeUploads + 1));
    dialog->uploadFile(path);
    ++activeUploads;
    dialog->show();
}

void Screenshot::uploadDone()
{
    if (activeUploads > 0)
        --activeUploads;
}

void Screenshot::uploadFileDone()
{
    if (activeUploads > 0)
        --activeUploads;
}
