// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/uploadprogress.h"

#include "api/cloudanswer.h"
#include "api/cloudapi.h"
#include "api/endpoints.h"
#include "core/appsettings.h"
#include "core/clipboardtext.h"
#include "core/dialogs.h"
#include "core/exportfiles.h"
#include "core/settingsstore.h"
#include "core/shorttext.h"
#include "core/uploadhistory.h"
#include "ui_uploadprogress.h"
#include "uploaders/uploaderrequest.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QPropertyAnimation>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <memory>

namespace {

// A file name inside the quoted filename parameter. Quotes and line breaks
// would end the parameter or the header, so they are sent percent-encoded as
// browsers do; every other byte goes out as UTF-8 unchanged.
QByteArray quotedFileName(const QString& name)
{
    QByteArray out = name.toUtf8();
    out.replace('"', "%22");
    out.replace('\r', "%0D");
    out.replace('\n', "%0A");
    return out;
}

} // namespace

UploadProgress::UploadProgress(QWidget* parent) : QDialog(parent), ui(new Ui::UploadProgress)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    temporaryScreenshot = false;
    ui->label_upload_progress->setText(tr("Uploading file..."));
    ui->label_upload_progress->show();
    ui->progressBar->show();
    ui->label_done_text->hide();
    ui->label_done_icon->hide();
}

UploadProgress::~UploadProgress()
{
    delete ui;
}

void UploadProgress::uploadFile(const QString& filePath)
{
    path = filePath;
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: the multipart device asks for large pieces anyway.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        showMessage(tr("Could not open file: ") + path, true);
        // Nothing is sent: the box ends, and its place is free again.
        finish();
        return;
    }

    showProgressView();
    // A box used on its own (no shared manager given) brings its own.
    if (!manager)
        manager = new QNetworkAccessManager(this);
    applyTexts();

    QNetworkReply* posted = nullptr;
    if (uploader) {
        posted = UploaderRequest::send(manager, *uploader, std::move(file));
    } else {
        posted = sendToCloud(std::move(file));
    }
    reply = posted;

    connect(posted, &QNetworkReply::finished, this, &UploadProgress::requestFinished);
    connect(posted, &QNetworkReply::errorOccurred, this, &UploadProgress::uploadError);
    connect(posted, &QNetworkReply::uploadProgress, this, &UploadProgress::uploadProgress);
}

QNetworkReply* UploadProgress::sendToCloud(std::unique_ptr<QFile> file)
{
    // The body is streamed from the file; QHttpMultiPart writes exactly
    //   --B CRLF, the part headers, CRLF, the content, CRLF, --B-- CRLF
    // and Qt sends its size as Content-Length.
    auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    body->setBoundary(boundary);
    appendSharingRules(body);
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"file\"; filename=\"" +
                                                 quotedFileName(QFileInfo(path).fileName()) + '"');
    part.setRawHeader("Content-Type", QMimeDatabase().mimeTypeForFile(path).name().toUtf8());
    file->setParent(body);
    part.setBodyDevice(file.release());
    body->append(part);

    return CloudApi(manager).upload(body, boundary);
}

void UploadProgress::appendSharingRules(QHttpMultiPart* body)
{
    const auto field = [body](const char* name, const QString& value) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", QByteArray("form-data; name=\"") + name + '"');
        part.setBody(value.toUtf8());
        body->append(part);
    };
    const UploadRules chosen = rules ? *rules : UploadRules::fromSettings();
    if (chosen.expirySeconds != QLatin1String("0"))
        field("expires_in", chosen.expirySeconds);
    if (chosen.maxViews > 0)
        field("max_views", QString::number(chosen.maxViews));
    QString password = chosen.password;
    if (chosen.askPassword) {
        // The editor's picture has only a temporary file's made-up name.
        const QString label =
            temporaryScreenshot
                ? tr("A password for the screenshot (empty: none):")
                : tr("A password for %1 (empty: none):").arg(QFileInfo(path).fileName());
        // A window of its own, centred like the other questions: as a child
        // of this frameless box it would take on the box's black style sheet
        // and stand half off the screen by its corner.
        bool ok = false;
        password = Dialogs::password(nullptr, tr("Password"), label, &ok);
        if (!ok)
            password.clear();
    }
    if (!password.isEmpty())
        field("password", password);
}

void UploadProgress::remember(const CloudAnswer& answer)
{
    UploadHistory::Entry entry;
    entry.id = answer.field(QStringLiteral("id"));
    entry.name = answer.field(QStringLiteral("original_filename"));
    entry.link = answer.field(QStringLiteral("fileurl"));
    entry.shareLink = answer.field(QStringLiteral("share_url"));
    entry.deleteLink = answer.field(QStringLiteral("delete_url"));
    entry.thumbnail = answer.field(QStringLiteral("thumbnail"));
    entry.uploaded = QDateTime::currentSecsSinceEpoch();
    entry.expires = answer.field(QStringLiteral("expires_at")).toLongLong();
    entry.maxViews = answer.field(QStringLiteral("max_views")).toLongLong();
    entry.isProtected = !answer.field(QStringLiteral("protected")).isEmpty();
    if (entry.id.isEmpty())
        entry.id = entry.link;
    UploadHistory::add(entry);
}

void UploadProgress::requestFinished()
{
    if (cancelled || !reply)
        return;
    const QPointer<UploadProgress> alive(this);
    bool succeeded = false;

    if (uploader) {
        succeeded = uploaderFinished();
        if (!alive)
            return;
    } else if (reply->error() == QNetworkReply::NoError) {
        const CloudAnswer answer = CloudAnswer::fromBody(reply->readAll());
        showDoneView();

        const QString fileUrl = answer.field(QStringLiteral("fileurl"));
        // Server texts are shown only as far as a message box holds them.
        const QString error = ShortText::forMessageBox(answer.error());
        if (answer.ok() && !fileUrl.isEmpty()) {
            succeeded = true;
            // The cloud has the picture now: no copy stays in the shared
            // temporary folder.
            if (temporaryScreenshot)
                QFile::remove(path);
            const QString shareUrl = answer.field(QStringLiteral("share_url"));
            const bool share = AppSettings::text(Keys::uploadLink) == QLatin1String("share");
            remember(answer);
            announce(share && !shareUrl.isEmpty() ? shareUrl : fileUrl);
            if (!alive)
                return;
            if (!answer.field(QStringLiteral("authfail")).isEmpty()) {
                bool isNumber = false;
                const qlonglong userId = Endpoints::userId().toLongLong(&isNumber);
                if (isNumber && userId > 0) {
                    SettingsStore::instance().setValues({{Keys::isAuth, QStringLiteral("0")},
                                                         {Keys::userId, QStringLiteral("0")},
                                                         {Keys::token, QString()}});
                }
            }
            const QString message =
                ShortText::forMessageBox(answer.field(QStringLiteral("message")));
            if (!message.isEmpty())
                showMessage(message, false);
        } else if (answer.field(QStringLiteral("success")) == QLatin1String("false") &&
                   !error.isEmpty()) {
            // A refused upload is a failure too: say so in the box and keep
            // the editor's picture.
            failed = true;
            applyTexts();
            ui->label_done_icon->hide();
            showMessage(temporaryScreenshot ? error + QStringLiteral("\n\n") + rescue() : error,
                        true);
        } else {
            failed = true;
            applyTexts();
            ui->label_done_icon->hide();
            showMessage(failureText(ShortText::forMessageBox(answer.text())), true);
        }
        if (!alive)
            return;
    }

    startFadeOut();

    // With the desktop's notices on, "Link copied" says it instead.
    if (succeeded && trayIcon && !isVisible() &&
        !SettingsStore::instance().isOn(Keys::desktopNotifications)) {
        trayIcon->showMessage(
            tr("Zorvane Cloud"),
            QStringLiteral("%1 %2 %3")
                .arg(tr("Your file"), QFileInfo(path).fileName(), tr("has been uploaded!")),
            QSystemTrayIcon::Information, 10000);
    }
}

bool UploadProgress::uploaderFinished()
{
    const QPointer<UploadProgress> alive(this);
    const QString fileName = QFileInfo(path).fileName();
    const UploaderRequest::Result result = UploaderRequest::read(*uploader, reply, fileName);
    showDoneView();
    if (!result.ok) {
        failed = true;
        applyTexts();
        ui->label_done_icon->hide();
        showMessage(failureText(ShortText::forMessageBox(result.error)), true);
        return false;
    }
    if (temporaryScreenshot)
        QFile::remove(path);
    UploadHistory::Entry entry;
    entry.id = result.link;
    entry.name = fileName;
    entry.link = result.link;
    entry.deleteLink = result.deletion;
    entry.thumbnail = result.thumbnail;
    entry.uploaded = QDateTime::currentSecsSinceEpoch();
    UploadHistory::add(entry);
    announce(result.link);
    return alive;
}

void UploadProgress::announce(const QString& link)
{
    ClipboardText::set(link);
    emit uploaded(link);
}

void UploadProgress::uploadError(QNetworkReply::NetworkError error)
{
    // A custom uploader's failure is told once its answer is read.
    if (error == QNetworkReply::OperationCanceledError || uploader)
        return;
    const QString errorText = reply ? reply->errorString() : QString();
    showMessage(failureText(errorText), true);
}

QString UploadProgress::failureText(const QString& replyText)
{
    if (!temporaryScreenshot)
        return tr("Uploading error!\nResponse: ") + replyText;
    if (saveToDesktop())
        return tr("Uploading error!\nFile save on Desktop/Zorvane\n\nResponse: ") + replyText;
    return tr("Uploading error!\nThe file stays at %1\n\nResponse: ")
               .arg(QDir::toNativeSeparators(path)) +
           replyText;
}

QString UploadProgress::rescue()
{
    if (saveToDesktop())
        return tr("File save on Desktop/Zorvane");
    return tr("The file stays at %1").arg(QDir::toNativeSeparators(path));
}

void UploadProgress::uploadProgress(qint64 done, qint64 total)
{
    if (done <= 0 || total <= 0 || !reply || !reply->isOpen())
        return;
    const qint64 percent = done * 100 / total;
    ui->progressBar->setValue(int(qBound<qint64>(0, percent, 100)));
    // Everything is sent; the server is still to answer with the link.
    if (percent == 100 && !reply->isFinished() && status != Status::GettingLink) {
        status = Status::GettingLink;
        applyTexts();
    }
}

bool UploadProgress::saveToDesktop()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(ExportFiles::saveFolder(desktop));
    const QString target = ExportFiles::saveProposal(desktop);
    // rename never replaces an existing file and copies across file systems.
    if (!QFile::rename(path, target))
        return false;
    path = target;
    return true;
}

void UploadProgress::on_bt_close_clicked()
{
    hide();
}

void UploadProgress::on_bt_cancel_clicked()
{
    if (reply && !reply->isFinished()) {
        cancelled = true;
        reply->abort();
        // The user stopped the upload, not the picture: keep it where the
        // other unsent screenshots go.
        if (temporaryScreenshot)
            saveToDesktop();
    }
    finish();
}

void UploadProgress::onFadeOutFinished()
{
    finish();
}

void UploadProgress::finish()
{
    if (done)
        return;
    // A message box of ours is open (its event loop runs the fade): the box
    // ends first, then the dialog, so nothing is deleted under the box.
    if (openMessages > 0) {
        finishPending = true;
        return;
    }
    done = true;
    emit uploadDone();
    deleteLater();
}

void UploadProgress::startFadeOut()
{
    if (fade)
        return;
    fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(fadeMs);
    fade->setStartValue(0.7);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &UploadProgress::onFadeOutFinished);
    fade->start();
}

void UploadProgress::showProgressView()
{
    ui->label_upload_progress->show();
    ui->progressBar->show();
    ui->bt_cancel->show();
    ui->label_done_icon->hide();
    ui->label_done_text->hide();
}

void UploadProgress::showDoneView()
{
    ui->label_upload_progress->hide();
    ui->progressBar->hide();
    ui->bt_cancel->hide();
    ui->label_done_icon->show();
    ui->label_done_text->show();
}

void UploadProgress::applyTexts()
{
    if (status == Status::GettingLink)
        ui->label_upload_progress->setText(tr("Getting link..."));
    else if (temporaryScreenshot)
        ui->label_upload_progress->setText(QStringLiteral("%1...").arg(tr("Uploading file")));
    else if (!path.isEmpty())
        ui->label_upload_progress->setText(
            QStringLiteral("%1 %2...").arg(tr("Uploading file"), QFileInfo(path).fileName()));
    else
        ui->label_upload_progress->setText(tr("Uploading file..."));
    ui->label_done_text->setText(failed ? tr("Uploading error!")
                                        : tr("Done! Link copied to clipboard!"));
}

void UploadProgress::showMessage(const QString& text, bool warning)
{
    // Server texts are shown as they are, never interpreted as markup.
    ++openMessages;
    Dialogs::message(nullptr, warning ? QMessageBox::Warning : QMessageBox::Information, QString(),
                     text, QMessageBox::Ok, Qt::PlainText);
    --openMessages;
    if (openMessages == 0 && finishPending)
        finish();
}

void UploadProgress::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragOffset = event->localPos().toPoint();
        setCursor(Qt::OpenHandCursor);
    }
    QDialog::mousePressEvent(event);
}

void UploadProgress::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(pos() + (event->localPos().toPoint() - dragOffset));
    QDialog::mouseMoveEvent(event);
}

void UploadProgress::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setCursor(Qt::ArrowCursor);
    QDialog::mouseReleaseEvent(event);
}

void UploadProgress::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        applyTexts();
    }
    QDialog::changeEvent(event);
}
