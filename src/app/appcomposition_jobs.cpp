// SPDX-License-Identifier: GPL-3.0-or-later
// The composition root's wiring of command-line captures.
#include "app/appcomposition.h"

#include "app/aftercapture.h"
#include "app/instancechannel.h"
#include "capture/capturecontroller.h"
#include "cli/capturecommand.h"
#include "cli/capturejobs.h"
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "core/exportfiles.h"
#include "editor/screenshot.h"

#include <QDateTime>
#include <QDir>
#include <memory>

// Gives captureJobs its callbacks for each place a picture can go, then runs each job that
// instanceChannel receives.
void AppComposition::connectJobs()
{
    // Command-line captures: their pictures go to the editor, a pin or the
    // cloud; the running copy answers the later starts that handed them.
    captureJobs->setEditor([this](const QPixmap& picture) { editorHost->showInEditor(picture); });
    captureJobs->setDefaultSink(
        [this](const QPixmap& picture) { editorHost->takeCapture(picture, true); });
    // A command from a shell is never asked anything: its own password, or
    // none, with the settings' other rules.
    captureJobs->setPasswordUse([] {
        // Pictures not going to the cloud need no password; otherwise the setting chooses between
        // Required and Optional.
        if (!UploadLauncher::picturesGoToCloud())
            return CaptureJobs::PasswordUse::None;
        return UploadRules::fromSettings().askPassword ? CaptureJobs::PasswordUse::Required
                                                       : CaptureJobs::PasswordUse::Optional;
    });
    captureJobs->setUploader([this](const QPixmap& picture, const std::optional<QString>& password,
                                    CaptureJobs::LinkDone done) {
        const QString path =
            ExportFiles::editorTempPath(QDir::tempPath(), QDateTime::currentDateTime());
        QString error;
        // An empty temp path or a failed save reports the error through done, with an empty link.
        if (path.isEmpty() || !ExportFiles::savePng(picture, path, true, &error))
            return done(QString(), error);
        UploadRules rules = UploadRules::fromSettings();
        // A shell command is never prompted, so the question is turned off and the given password,
        // or an empty one, is used.
        rules.askPassword = false;
        rules.password = password.value_or(QString());
        UploadProgress* box = uploadLauncher->uploadScreenshotWith(path, rules);
        // The flag is shared by both handlers, so uploadDone reports a failure only when no link
        // has arrived.
        auto linked = std::make_shared<bool>(false);
        connect(box, &UploadProgress::uploaded, this, [done, linked](const QString& link) {
            *linked = true;
            done(link, QString());
        });
        connect(box, &UploadProgress::uploadDone, this, [done, linked] {
            if (!*linked)
                done(QString(), tr("the upload failed"));
        });
    });
    captureJobs->setPinner([this](const QPixmap& picture) { editorHost->pin(picture); });
    connect(instanceChannel, &InstanceChannel::jobReceived, this,
            [this](quint64 id, const QStringList& args, const QString& folder) {
                // The job is parsed with the folder the starting process sent, and its status and
                // output go back under the same id, so the answer reaches the start that asked.
                captureJobs->run(CaptureCommand::parse(args, folder),
                                 [this, id](int status, const QByteArray& output) {
                                     instanceChannel->reply(id, status, output);
                                 });
            });
}
