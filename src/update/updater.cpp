// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/updater.h"
#include "ui_updater.h"

#include "api/cloudapi.h"
#include "api/cloudpages.h"
#include "core/appsettings.h"
#include "core/dialogs.h"
#include "update/handover.h"
#include "update/updatearchive.h"
#include "update/updateresult.h"
#include "update/updateverifier.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>

#include <cstdio>

// installDir defaults to the running executable's folder. The default launcher starts the program
// detached, in its own folder as working directory. Tests can swap it through setLauncher.
Updater::Updater(QNetworkAccessManager* network, bool silent, QWidget* parent)
    : QWidget(parent), network(network), silent(silent),
      installDir(QCoreApplication::applicationDirPath())
{
    launcher = [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args, QFileInfo(program).path());
    };
}

// Aborts a pending request and removes an extraction folder still held. After a successful launch
// the folder is already cleared, so the new program's folder stays.
Updater::~Updater()
{
    dropReply();
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

// The reply is cleared and disconnected before the abort. The finished signal that abort emits
// therefore reaches none of this object's slots.
void Updater::dropReply()
{
    if (!reply)
        return;
    QNetworkReply* running = reply;
    reply = nullptr;
    running->disconnect(this);
    running->abort();
    running->deleteLater();
}

QString Updater::systemName()
{
    return QSysInfo::productType();
}

// Starts the chain: manifest, then verification, the question, the download, the archive check and
// the install. Every path of the chain ends in end().
void Updater::checkForUpdate()
{
    reply = CloudApi(network).updateFile(QStringLiteral("update.json"));
    connect(reply, &QNetworkReply::finished, this, &Updater::httpDownloadFinished);
}

// Checks run in a fixed order: network error, no newer version, refused manifest, unwritable
// folder, then the question. For example, local 41 with manifest "42" goes on. A manifest version
// "abc" reads as 0, so it counts as already installed.
void Updater::httpDownloadFinished()
{
    QNetworkReply* answer = reply;
    reply = nullptr;
    answer->deleteLater();
    if (answer->error() != QNetworkReply::NoError) {
        // No manifest on the site means no release was published: the
        // installed version is the latest there is.
        if (!silent && answer->error() == QNetworkReply::ContentNotFoundError)
            Dialogs::message(nullptr, QMessageBox::Information, tr("Zorvane update"),
                             tr("You have the latest version"));
        else if (!silent)
            Dialogs::message(nullptr, QMessageBox::Warning, tr("Zorvane update error"),
                             tr("Could not check for updates. Check the connection and try "
                                "again later.") +
                                 QStringLiteral("\n\n") + answer->errorString());
        return end();
    }
    manifest = UpdateManifest::parse(answer->readAll());
    const int local = QCoreApplication::applicationVersion().toInt();
    if (local >= manifest.versionNumber()) {
        if (!silent)
            Dialogs::message(nullptr, QMessageBox::Information, tr("Zorvane update"),
                             tr("You have the latest version"));
        return end();
    }
    const QString refused = UpdateVerifier::checkManifest(manifest, systemName(),
                                                          AppSettings::text(Keys::updatePublicKey));
    if (!refused.isEmpty())
        return refuse(refused);
    if (!QFileInfo(installDir).isWritable())
        return showReadOnly();
    // A manifest marked silent skips both the question and the progress window. The window shows
    // only after the user said yes.
    if (!manifest.isSilent()) {
        userAsked = true;
        const auto answerButton = Dialogs::message(
            nullptr, QMessageBox::Question, tr("Zorvane has new version!"),
            tr("We have new version, download and update it now? Update will be apply "
               "automaticly."),
            QMessageBox::Yes | QMessageBox::No);
        if (answerButton != QMessageBox::Yes) {
            // close() runs closeEvent, which already calls end(). The end() below then finds ended
            // set and does nothing.
            close();
            return end();
        }
        showProgress();
    }
    downloadNewVersion();
}

void Updater::showReadOnly()
{
    if (silent) {
        std::fprintf(stderr, "zorvane update: version %s is out, but %s cannot be written\n",
                     qPrintable(manifest.version), qPrintable(installDir));
        return end();
    }
    QUrl page = CloudPages::downloadUrl();
    // The download link is shown without any query string.
    page.setQuery(QString());
    const QString link = page.toString().toHtmlEscaped();
    Dialogs::message(nullptr, QMessageBox::Information, tr("Zorvane update"),
                     tr("A new version of Zorvane is out, but it cannot be installed here: you "
                        "may not write to the folder Zorvane is installed in (%1). Download the "
                        "new version from <a href='%2'>%2</a>.")
                         .arg(QDir::toNativeSeparators(installDir).toHtmlEscaped(), link),
                     QMessageBox::Ok, Qt::RichText);
    end();
}

// The archive goes to a new temporary file. receiveArchive appends each chunk as it arrives, so
// the whole download is never held in memory.
void Updater::downloadNewVersion()
{
    archive = std::make_unique<QTemporaryFile>(
        QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
        QStringLiteral("/zorvane-update-XXXXXX.zip"));
    if (!archive->open()) {
        hide();
        return fail(QStringLiteral("Can't save update files!"));
    }
    reply = CloudApi(network).updateFile(QStringLiteral("update.zip"));
    connect(reply, &QNetworkReply::readyRead, this, &Updater::receiveArchive);
    connect(reply, &QNetworkReply::downloadProgress, this,
            &Updater::httpDownloadNewVersionProgress);
    connect(reply, &QNetworkReply::finished, this, &Updater::httpDownloadNewVersionFinished);
}

// Takes the bytes that have arrived and appends them unless the reply is an HTTP error or would
// exceed the published size. For example, with a size of 1000, 600 bytes stored and a 500-byte
// chunk, 1100 > 1000 sets tooLarge and aborts.
void Updater::receiveArchive()
{
    if (!reply || tooLarge)
        return;
    const QByteArray chunk = reply->readAll();
    // An error page is not the archive; the failed download is reported.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 300)
        return;
    // More than was published is never the published archive.
    if (archive->size() + chunk.size() > manifest.sizeNumber()) {
        tooLarge = true;
        reply->abort();
        return;
    }
    archive->write(chunk);
}

void Updater::showProgress()
{
    // Most checks end without a window: it is built the first time it shows.
    if (!ui) {
        ui = std::make_unique<Ui::Updater>();
        ui->setupUi(this);
    }
    show();
}

// A server that sends no length reports total as -1 or 0. The published size then sets the bar's
// maximum instead.
void Updater::httpDownloadNewVersionProgress(qint64 read, qint64 total)
{
    if (!ui)
        return;
    ui->progressBar->setMaximum(static_cast<int>(total > 0 ? total : manifest.sizeNumber()));
    ui->progressBar->setValue(static_cast<int>(read));
}

// receiveArchive runs first to take bytes that came with the end of the reply. tooLarge is tested
// before the error, because the abort it caused would otherwise be reported as a download failure.
void Updater::httpDownloadNewVersionFinished()
{
    hide();
    receiveArchive();
    QNetworkReply* answer = reply;
    reply = nullptr;
    answer->deleteLater();
    if (tooLarge)
        return refuse(
            UpdateVerifier::tr("the downloaded archive does not have the published size"));
    if (answer->error() != QNetworkReply::NoError)
        return fail(tr("Can't download the update file: %1").arg(answer->errorString()));
    // The size and hash below read the file by name, so every buffered byte must be on disk first.
    if (!archive->flush())
        return fail(QStringLiteral("Can't save update files!"));
    const QString refused = UpdateVerifier::checkArchive(archive->fileName(), manifest);
    if (!refused.isEmpty())
        return refuse(refused);
    install();
}

void Updater::install()
{
    folder = UpdateArchive::makePrivateFolder();
    if (folder.isEmpty())
        return fail(QStringLiteral("Can't create temp folder!"));
    QString entry;
    const UpdateArchive::Result result =
        UpdateArchive::extract(archive->fileName(), folder, &entry);
    // The downloaded archive is no longer needed once unpacked; destroying the QTemporaryFile
    // removes it.
    archive.reset();
    switch (result) {
    case UpdateArchive::Extracted:
        break;
    case UpdateArchive::Unsafe:
        return refuse(
            tr("the archive holds an entry that points outside its folder (%1)").arg(entry));
    case UpdateArchive::NoExecutable:
        return fail(QStringLiteral("Can't set the permissions on the update file!"));
    case UpdateArchive::Incomplete:
        return refuse(tr("the archive lacks %1, which the program needs").arg(entry));
    case UpdateArchive::Unreadable:
        return fail(QStringLiteral("Can't unzip the update file!"));
    }
    const QString program = folder + QLatin1Char('/') + QLatin1String(Handover::executableName);
    // The new program receives "update" and the installation folder as its arguments.
    if (!launcher(program, {QStringLiteral("update"), installDir})) {
        std::fprintf(stderr, "zorvane update: %s did not start\n", qPrintable(program));
        return end();
    }
    // The folder is the new program's now; it removes it when done.
    folder.clear();
    end();
    QCoreApplication::quit();
}

// Writes to stderr only when a silent check never showed anything. Otherwise the user sees a
// dialog.
void Updater::refuse(const QString& reason)
{
    hide();
    if (unnoticed())
        std::fprintf(stderr, "zorvane update: version %s refused, nothing was installed: %s\n",
                     qPrintable(manifest.version), qPrintable(reason));
    else
        Dialogs::message(nullptr, QMessageBox::Critical, QStringLiteral("Zorvane update error"),
                         tr("The update was refused and nothing was installed: %1.").arg(reason));
    end();
}

// Shows a dialog even during a silent check.
void Updater::fail(const QString& text)
{
    Dialogs::message(nullptr, QMessageBox::Critical, QStringLiteral("Error"), text);
    end();
}

void Updater::on_cancelButton_clicked()
{
    close();
}

void Updater::closeEvent(QCloseEvent* event)
{
    // Closing the window during the download cancels the update.
    event->accept();
    dropReply();
    end();
}

// Runs once. The first call deletes the downloaded file, removes the extraction folder and
// schedules deletion of this object. Later calls, such as end() right after close(), return at
// once.
void Updater::end()
{
    if (ended)
        return;
    ended = true;
    archive.reset();
    if (!folder.isEmpty()) {
        QDir(folder).removeRecursively();
        folder.clear();
    }
    deleteLater();
}
