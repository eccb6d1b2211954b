// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/uploadconsent.h"
#include "core/uploadrules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QNetworkAccessManager;
class QSystemTrayIcon;
class QWidget;
class UploadProgress;

// Starts uploads and places their boxes: the editor's picture at the bottom
// right corner, any other file one place higher for each upload still
// running.
class UploadLauncher : public QObject {
    Q_OBJECT
public:
    // Uploads go through network (not owned).
    explicit UploadLauncher(QNetworkAccessManager* network, QObject* parent = nullptr);
    // Uploads still running stop as Cancel stops them: the editor's picture
    // is rescued to the desktop, never left in the temporary folder.
    ~UploadLauncher() override;

    // Shows the completion notice of hidden boxes (not owned).
    void setTrayIcon(QSystemTrayIcon* icon) { trayIcon = icon; }
    int runningUploads() const { return activeUploads; }
    // The upload boxes still open, oldest first.
    QList<UploadProgress*> boxes() const;
    // Pictures go to zorvane-cloud (with its sharing rules), not to a
    // custom uploader.
    static bool picturesGoToCloud();
    // The custom uploader's name that uploads of kind go to; empty when
    // they go to zorvane-cloud.
    static QString destinationName(UploadConsent::Kind kind);

public slots:
    // Uploads the editor's picture written to path; a failed or cancelled
    // upload rescues it to the desktop. Returns its box.
    UploadProgress* uploadScreenshot(const QString& path);
    // The same with sharing rules of its own for this upload.
    UploadProgress* uploadScreenshotWith(const QString& path, const UploadRules& rules);
    // Asks for a file of at most 100 MiB and uploads it.
    void sendAnyFile();
    // Uploads path as "Send any file" does, without asking.
    void sendFile(const QString& path);
    void uploadDone();
    void uploadFileDone();

public:
    // Uploads a recording the caller owns: a failure leaves the file alone
    // (nothing is rescued) and done runs once the box has ended, whatever
    // the outcome, while context lives.
    UploadProgress* uploadVideo(const QString& path, QObject* context,
                                const std::function<void()>& done);

signals:
    // An upload ended with link on the clipboard.
    void linkCopied(const QString& link);

private:
    // A box at place, sending to the destination chosen for images or for
    // other files.
    UploadProgress* startBox(bool image);
    // The lowest place (1 at the bottom) no open box holds.
    int freePlace() const;

    QNetworkAccessManager* network;
    QPointer<QSystemTrayIcon> trayIcon;
    // Upload boxes started and not yet finished, for stacking them.
    int activeUploads = 0;
    QList<QPointer<UploadProgress>> started;
};
