// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/uploadrules.h"
#include "uploaders/uploaderfile.h"

#include <QDialog>
#include <QNetworkReply>
#include <QPoint>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>

namespace Ui {
class UploadProgress;
}
class CloudAnswer;
class QFile;
class QHttpMultiPart;
class QNetworkAccessManager;
class QPropertyAnimation;

// One upload of one file to the cloud, with the small black box that shows
// its progress near the corner of the screen. It posts the file, turns the
// reply into the link on the clipboard (or a message, or a rescued copy on
// the desktop), fades out and deletes itself. Never reused.
class UploadProgress : public QDialog {
    Q_OBJECT
public:
    // Finished (uploadDone sent): its place on screen is free again.
    bool hasEnded() const { return done; }
    // Multipart boundary of the upload body.
    static constexpr const char* boundary = "5ZJM8B84EX927HX933N";
    static constexpr int fadeMs = 4000;

    explicit UploadProgress(QWidget* parent = nullptr);
    ~UploadProgress() override;

    // Set before uploadFile. A temporary screenshot is the editor's picture
    // written for this upload: it is rescued to the desktop when the upload
    // fails.
    void setTemporaryScreenshot(bool on) { temporaryScreenshot = on; }
    bool isTemporaryScreenshot() const { return temporaryScreenshot; }
    // Shows the completion notice when the box was hidden (not owned).
    void setTrayIcon(QSystemTrayIcon* icon) { trayIcon = icon; }

    // The manager the upload goes through (not owned); set before uploadFile.
    void setNetwork(QNetworkAccessManager* network) { manager = network; }

    // The sharing rules of this upload instead of the settings'; set before
    // uploadFile.
    void setRules(const UploadRules& chosen) { rules = chosen; }
    // Sends the file to this custom uploader instead of the cloud (no
    // sharing rules then); set before uploadFile.
    void setUploader(const UploaderFile& file) { uploader = file; }
    // Starts the upload of path.
    void uploadFile(const QString& path);
    // Moves the uploaded file to the next free Desktop/Zorvane/screenshotN.png;
    // false when it could not be moved (the file then stays where it was).
    bool saveToDesktop();

    QString filePath() const { return path; }

signals:
    void uploadDone();
    // The cloud took the file and gave its link.
    void uploaded(const QString& link);

public slots:
    void on_bt_close_clicked();
    void requestFinished();
    void uploadProgress(qint64 done, qint64 total);
    void uploadError(QNetworkReply::NetworkError error);
    void onFadeOutFinished();
    void on_bt_cancel_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Status { Uploading, GettingLink };
    void showProgressView();
    void showDoneView();
    void applyTexts();
    void startFadeOut();
    // Emits uploadDone() once and schedules the deletion.
    void finish();
    // The generic failure text for reply (the server's answer or the
    // network error), rescuing a temporary screenshot first.
    QString failureText(const QString& reply);
    // Posts the file with the sharing rules to the cloud.
    QNetworkReply* sendToCloud(std::unique_ptr<QFile> file);
    // The sharing rules of the settings as form fields before the file (a
    // password is asked for when the settings say so).
    void appendSharingRules(QHttpMultiPart* body);
    // The answer of a custom uploader; true on success.
    bool uploaderFinished();
    // A success: the link on the clipboard, the upload in the history.
    void announce(const QString& link);
    // Keeps the links of a finished upload in the upload history.
    static void remember(const CloudAnswer& answer);
    // Rescues a temporary screenshot and says where it is now.
    QString rescue();
    void showMessage(const QString& text, bool warning);

    Ui::UploadProgress* ui;
    QString path;
    std::optional<UploadRules> rules;
    std::optional<UploaderFile> uploader;
    bool temporaryScreenshot = false;
    QPointer<QSystemTrayIcon> trayIcon;
    QNetworkAccessManager* manager = nullptr;
    QPointer<QNetworkReply> reply;
    QPropertyAnimation* fade = nullptr;
    QPoint dragOffset;
    Status status = Status::Uploading;
    bool failed = false;
    bool cancelled = false;
    bool done = false;
    int openMessages = 0;
    bool finishPending = false;
};
