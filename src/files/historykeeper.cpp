// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/historykeeper.h"

#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "core/capturehistory.h"
#include "core/historywriter.h"
#include "core/uploadconsent.h"
#include "editor/pinwindow.h"
#include "editor/screenshot.h"
#include "files/historywindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <utility>

// The writer is a child of the keeper and lives as long as it does.
HistoryKeeper::HistoryKeeper(UploadLauncher* uploads, EditorSource editor, QObject* parent)
    : QObject(parent), uploads(uploads), editor(std::move(editor)),
      historyWriter(new HistoryWriter(this))
{
    // The window deletes itself on close, so the QPointer is null then and a write refreshes
    // nothing.
    connect(historyWriter, &HistoryWriter::changed, this, [this] {
        if (historyWindow)
            historyWindow->reload();
    });
}

void HistoryKeeper::keep(const QImage& picture, const QString& destination,
                         const QString& savedPath)
{
    // A plain keep has no project and no PNG data, so it is recorded as a flat picture.
    keepEditors(picture, destination, savedPath, QByteArray(), QByteArray());
}

void HistoryKeeper::keepEditors(const QImage& picture, const QString& destination,
                                const QString& savedPath, const QByteArray& project,
                                const QByteArray& png)
{
    // Only an "uploaded" record is held for the next upload; a second one replaces one that no
    // upload has taken yet.
    const QFuture<QString> record =
        historyWriter->add(picture, destination, savedPath, project, png);
    if (destination == QLatin1String("uploaded"))
        pendingUploadRecord = record;
}

void HistoryKeeper::uploadKept(const QString& path)
{
    // std::exchange gives this upload the held record and leaves an empty future behind. An empty
    // QFuture counts as canceled, so a later upload without a kept record gets no link.
    upload(path, nullptr, std::exchange(pendingUploadRecord, {}));
}

void HistoryKeeper::openWindow()
{
    if (!historyWindow) {
        // No parent and deleted on close; each time it is rebuilt, these connections are made
        // again on the new window.
        historyWindow = new HistoryWindow;
        historyWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(historyWindow, &HistoryWindow::pinRequested, this,
                [](const QPixmap& picture) { (new PinWindow(picture))->showOver(QRect()); });
        connect(historyWindow, &HistoryWindow::openRequested, this,
                [this](const CaptureHistory::Record& record) {
                    const QPixmap picture(record.picturePath(), "png");
                    // The picture file is gone: the list is rebuilt from the history instead of
                    // opening anything.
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
                    // Consent is asked only after the file opens, so the prompt can give its real
                    // size; a refusal or an unreadable file stops here.
                    if (!source.open(QIODevice::ReadOnly) ||
                        !UploadConsent::granted(historyWindow, tr("this picture"), source.size()))
                        return;
                    // The upload owns its file: it goes afterwards.
                    QTemporaryFile copy(QDir::tempPath() +
                                        QStringLiteral("/screenshot_XXXXXX.png"));
                    // Kept past the destructor at the end of this lambda, since the upload reads
                    // and removes the file later.
                    copy.setAutoRemove(false);
                    // A short write or a failed flush removes the partial copy, and nothing is
                    // uploaded.
                    if (!copy.open() || copy.write(source.readAll()) != source.size() ||
                        !copy.flush()) {
                        copy.remove();
                        return;
                    }
                    copy.close();
                    // The record is marked "uploaded" before the upload starts, and
                    // written(record.id) gives the future for this existing record, so the link
                    // lands on it.
                    CaptureHistory::addDestination(record.id, QStringLiteral("uploaded"));
                    upload(copy.fileName(), nullptr, HistoryWriter::written(record.id));
                });
    }
    // Reloaded on every call, so a window already open also shows the current history.
    historyWindow->reload();
    historyWindow->show();
    historyWindow->raise();
    historyWindow->activateWindow();
}

void HistoryKeeper::attachEditor(Screenshot* editor)
{
    // Unsaved work that makes way for a new picture is kept, editable, and
    // said so; written before the new picture comes, as nothing else holds
    // it then.
    editor->setWorkKeeper([this](const QImage& picture, const QByteArray& project) {
        // .result() blocks until the record is written, so the work is on disk before the editor
        // drops it; an empty id means the keep failed.
        return !historyWriter->add(picture, QStringLiteral("kept"), QString(), project)
                    .result()
                    .isEmpty();
    });
    // An upload is kept as it leaves, just before it is asked for: its
    // record then gets the link.
    connect(editor, &Screenshot::pictureLeft, this, &HistoryKeeper::keepEditors);
    connect(editor, &Screenshot::uploadRequested, this, &HistoryKeeper::uploadKept);
    connect(editor, &Screenshot::uploadRequestedWith, this,
            [this](const QString& path, const UploadRules& rules) {
                // Like uploadKept, but the upload follows the given rules.
                upload(path, &rules, std::exchange(pendingUploadRecord, {}));
            });
}

void HistoryKeeper::upload(const QString& path, const UploadRules* rules,
                           const QFuture<QString>& record)
{
    // A null rules pointer picks the plain upload; the launcher may return no progress box.
    UploadProgress* box =
        rules ? uploads->uploadScreenshotWith(path, *rules) : uploads->uploadScreenshot(path);
    // The window is refreshed at once, so an "uploaded" mark added before the upload shows right
    // away.
    if (historyWindow)
        historyWindow->reload();
    // With no record or no box there is nothing to link.
    if (record.isCanceled() || !box)
        return;
    connect(box, &UploadProgress::uploaded, this,
            [this, record](const QString& link) { historyWriter->setLink(record, link); });
}
