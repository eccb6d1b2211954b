// SPDX-License-Identifier: GPL-3.0-or-later
// The composition root's wiring of the capture history.
#include "app/appcomposition.h"

#include "app/aftercapture.h"
#include "app/desktopnotices.h"
#include "app/trayicon.h"
#include "capture/capturecontroller.h"
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "core/capturehistory.h"
#include "core/historywriter.h"
#include "core/uploadconsent.h"
#include "editor/pinwindow.h"
#include "files/historywindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <utility>

// Creates the history writer, then routes every picture that leaves through afterCapture into it,
// so captures that skip the editor get a record as well.
void AppComposition::connectHistory()
{
    historyWriter = new HistoryWriter(this);
    connect(historyWriter, &HistoryWriter::changed, this, [this] {
        // The history window exists only once openHistory has built it, so an unopened history
        // costs nothing on each change.
        if (historyWindow)
            historyWindow->reload();
    });
    // Captures that went out without the editor are kept too; an upload's
    // record gets the link.
    connect(afterCapture, &AfterCapture::pictureLeft, this,
            [this](const QImage& picture, const QString& destination, const QString& savedPath) {
                // add returns a future of the new record's id; for an upload it is parked in
                // pendingUploadRecord so the upload that follows can attach its link to this
                // record.
                const QFuture<QString> record = historyWriter->add(picture, destination, savedPath);
                if (destination == QLatin1String("uploaded"))
                    pendingUploadRecord = record;
            });
    connect(afterCapture, &AfterCapture::saved, notices, &DesktopNotices::quickSaved);
    connect(afterCapture, &AfterCapture::saveFailed, notices, &DesktopNotices::saveFailed);
    connect(trayIcon, &TrayIcon::historyRequested, this, &AppComposition::openHistory);
    connect(trayIcon, &TrayIcon::openClipboardRequested, this,
            [this] { editor()->pasteFromClipboard(); });
}

void AppComposition::openHistory()
{
    // Built once; every later call only reloads it and brings it forward.
    if (!historyWindow) {
        historyWindow = new HistoryWindow;
        // Closing the window frees it, so it is rebuilt with fresh connections the next time.
        historyWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(historyWindow, &HistoryWindow::pinRequested, this,
                [](const QPixmap& picture) { (new PinWindow(picture))->showOver(QRect()); });
        connect(historyWindow, &HistoryWindow::openRequested, this,
                [this](const CaptureHistory::Record& record) {
                    const QPixmap picture(record.picturePath(), "png");
                    // A null pixmap (file gone or unreadable) opens nothing; the list is reloaded
                    // instead.
                    if (picture.isNull())
                        return historyWindow->reload();
                    Screenshot* window = editor();
                    // Kept with its annotations: they are editable again.
                    if (QFileInfo::exists(record.projectPath())) {
                        window->openProject(record.projectPath());
                        return;
                    }
                    window->replacePicture(picture);
                });
        connect(historyWindow, &HistoryWindow::uploadRequested, this,
                [this](const CaptureHistory::Record& record) {
                    QFile source(record.picturePath());
                    // The consent question gets the file's size; an unreadable file or a refusal
                    // ends here, before any copy is made.
                    if (!source.open(QIODevice::ReadOnly) ||
                        !UploadConsent::granted(historyWindow, tr("this picture"), source.size()))
                        return;
                    // The upload owns its file: it goes afterwards.
                    QTemporaryFile copy(QDir::tempPath() +
                                        QStringLiteral("/screenshot_XXXXXX.png"));
                    // The copy must outlive this lambda, since the upload uses and removes it, so
                    // auto-removal is turned off.
                    copy.setAutoRemove(false);
                    // readAll returns the whole file, so a write count other than source.size()
                    // means a partial copy, which is deleted.
                    if (!copy.open() || copy.write(source.readAll()) != source.size() ||
                        !copy.flush()) {
                        copy.remove();
                        return;
                    }
                    copy.close();
                    // The destination is recorded first, and written turns the existing id into
                    // the future uploadKept takes, so the link lands on this same record.
                    CaptureHistory::addDestination(record.id, QStringLiteral("uploaded"));
                    uploadKept(copy.fileName(), nullptr, HistoryWriter::written(record.id));
                });
    }
    historyWindow->reload();
    historyWindow->show();
    historyWindow->raise();
    historyWindow->activateWindow();
}

void AppComposition::connectEditorHistory(Screenshot* editor)
{
    // Unsaved work that makes way for a new picture is kept, editable, and
    // said so; written before the new picture comes, as nothing else holds
    // it then.
    editor->setWorkKeeper([this](const QImage& picture, const QByteArray& project) {
        // result() blocks until the record is on disk; an empty id means writing failed, and the
        // keeper then returns false.
        return !historyWriter->add(picture, QStringLiteral("kept"), QString(), project)
                    .result()
                    .isEmpty();
    });
    // An upload is kept as it leaves, just before it is asked for: its
    // record then gets the link.
    connect(editor, &Screenshot::pictureLeft, this,
            [this](const QImage& picture, const QString& destination, const QString& savedPath,
                   const QByteArray& project, const QByteArray& png) {
                const QFuture<QString> record =
                    historyWriter->add(picture, destination, savedPath, project, png);
                if (destination == QLatin1String("uploaded"))
                    pendingUploadRecord = record;
            });
    connect(editor, &Screenshot::uploadRequested, this, [this](const QString& path) {
        // std::exchange hands over the parked record and leaves a default QFuture, which is empty
        // and canceled, so each record gets at most one link; an upload with nothing parked gets
        // no link.
        uploadKept(path, nullptr, std::exchange(pendingUploadRecord, {}));
    });
    connect(editor, &Screenshot::uploadRequestedWith, this,
            [this](const QString& path, const UploadRules& rules) {
                uploadKept(path, &rules, std::exchange(pendingUploadRecord, {}));
            });
}

// Starts the upload, refreshes the history, and when a record and a progress box both exist,
// stores the returned link on that record.
void AppComposition::uploadKept(const QString& path, const UploadRules* rules,
                                const QFuture<QString>& record)
{
    // A null rules pointer picks the plain upload path.
    UploadProgress* box = rules ? uploadLauncher->uploadScreenshotWith(path, *rules)
                                : uploadLauncher->uploadScreenshot(path);
    if (historyWindow)
        historyWindow->reload();
    // A canceled future, which includes the empty one from std::exchange, or a missing progress
    // box leaves nothing to link.
    if (record.isCanceled() || !box)
        return;
    // The record is captured by value, so the link is stored whenever the upload completes.
    connect(box, &UploadProgress::uploaded, this,
            [this, record](const QString& link) { historyWriter->setLink(record, link); });
}
