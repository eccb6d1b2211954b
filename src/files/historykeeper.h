// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <functional>

class HistoryWindow;
class HistoryWriter;
class QImage;
class Screenshot;
class UploadLauncher;
struct UploadRules;

// The capture history as the program uses it: what leaves the editor or a
// capture is kept, an upload's record gets its link, the editor's unsaved
// work is kept before it makes way, and the history's window opens records
// in the editor, pins or uploads them.
class HistoryKeeper : public QObject {
    Q_OBJECT
public:
    using EditorSource = std::function<Screenshot*()>;

    HistoryKeeper(UploadLauncher* uploads, EditorSource editor, QObject* parent = nullptr);

    HistoryWriter* writer() const { return historyWriter; }
    // Keeps the editor's pictures as they leave; its uploads get their link.
    void attachEditor(Screenshot* editor);

public slots:
    // A picture left ("copied", "saved" to savedPath, "uploaded"); an
    // upload's record gets the link of the upload asked for next.
    void keep(const QImage& picture, const QString& destination, const QString& savedPath);
    // Uploads the picture at path (a temporary file the upload owns) for
    // the record kept last as "uploaded", if any.
    void uploadKept(const QString& path);
    void openWindow();

private:
    void keepEditors(const QImage& picture, const QString& destination, const QString& savedPath,
                     const QByteArray& project, const QByteArray& png);
    void upload(const QString& path, const UploadRules* rules, const QFuture<QString>& record);

    UploadLauncher* uploads;
    EditorSource editor;
    HistoryWriter* historyWriter;
    QPointer<HistoryWindow> historyWindow;
    // The record of the upload about to start.
    QFuture<QString> pendingUploadRecord;
};
