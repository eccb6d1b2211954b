// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/capturejobserver.h"

#include "app/editorhost.h"
#include "app/instancechannel.h"
#include "cli/capturecommand.h"
#include "cli/capturejobs.h"
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "core/exportfiles.h"
#include "core/uploadrules.h"
#include "editor/screenshot.h"

#include <QDateTime>
#include <QDir>
#include <memory>

// The CaptureJobs has this server as its Qt parent, so it is destroyed with the server.
CaptureJobServer::CaptureJobServer(CaptureController* capture, QObject* parent)
    : QObject(parent), captureJobs(new CaptureJobs(capture, this))
{
}

// All sinks are installed before jobReceived is connected, so every job from the channel finds
// them set.
void CaptureJobServer::serve(EditorHost* editorHost, UploadLauncher* uploads,
                             InstanceChannel* channel)
{
    captureJobs->setEditor(
        [editorHost](const QPixmap& picture) { editorHost->showInEditor(picture); });
    captureJobs->setDefaultSink(
        [editorHost](const QPixmap& picture) { editorHost->takeCapture(picture, true); });
    // A command from a shell is never asked anything: its own password, or
    // none, with the settings' other rules.
    captureJobs->setPasswordUse([] {
        // When pictures do not go to the cloud, None makes CaptureJobs refuse any non-empty
        // --password.
        if (!UploadLauncher::picturesGoToCloud())
            return CaptureJobs::PasswordUse::None;
        return UploadRules::fromSettings().askPassword ? CaptureJobs::PasswordUse::Required
                                                       : CaptureJobs::PasswordUse::Optional;
    });
    captureJobs->setUploader([this, uploads](const QPixmap& picture,
                                             const std::optional<QString>& password,
                                             CaptureJobs::LinkDone done) {
        // The upload is started from a file, so the picture is first written to a temporary PNG.
        // An empty path or a failed write reports the error with an empty link.
        const QString path =
            ExportFiles::editorTempPath(QDir::tempPath(), QDateTime::currentDateTime());
        QString error;
        if (path.isEmpty() || !ExportFiles::savePng(picture, path, true, &error))
            return done(QString(), error);
        UploadRules rules = UploadRules::fromSettings();
        // No password dialog is shown: the command's password is used, or an empty one when none
        // was given.
        rules.askPassword = false;
        rules.password = password.value_or(QString());
        UploadProgress* box = uploads->uploadScreenshotWith(path, rules);
        // Shared between the two handlers. After uploaded has reported the link, a later
        // uploadDone says nothing. An uploadDone with no uploaded before it reports the failure
        // instead.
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
    captureJobs->setPinner([editorHost](const QPixmap& picture) { editorHost->pin(picture); });
    // Each job is parsed against the sender's folder, so a relative --path points where the shell
    // was. The reply carries the id back to that sender.
    connect(channel, &InstanceChannel::jobReceived, this,
            [this, channel](quint64 id, const QStringList& args, const QString& folder) {
                captureJobs->run(CaptureCommand::parse(args, folder),
                                 [channel, id](int status, const QByteArray& output) {
                                     channel->reply(id, status, output);
                                 });
            });
}
