// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/capturejobs.h"

#include "capture/capturecontroller.h"
#include "core/exportfiles.h"
#include "core/pngencoder.h"
#include "editor/exportactions.h"
#include "editor/pngmimedata.h"

#include <QApplication>
#include <QClipboard>

// The controller's finished captures come back through jobFinished, carrying the job id set in
// run(); finished() ignores any id it did not hand out.
CaptureJobs::CaptureJobs(CaptureController* capture, QObject* parent)
    : QObject(parent), capture(capture)
{
    connect(capture, &CaptureController::jobFinished, this, &CaptureJobs::finished);
}

// When the command is refused, done is called before run() returns, with status 2. Otherwise it is
// called later from finished(), or right here when the capture cannot start.
void CaptureJobs::run(const CaptureCommand& command, Done done)
{
    const auto refuse = [&done](const QString& error) { done(2, error.toUtf8()); };
    if (!command.isValid())
        return refuse(command.error);
    // An editor-bound command needs an editor sink, unless a default sink is set and --edit was
    // not asked for. With no output options and only defaultSink set, the command is accepted;
    // "--edit" without an editor is refused.
    if ((command.opensEditor() && !editor && !(defaultSink && !command.edit)) ||
        (command.pin && !pinner) || (command.upload && !uploader))
        return refuse(tr("this output needs the running program"));
    if (const QString refusal = passwordRefusal(command); !refusal.isEmpty())
        return refuse(refusal);
    CaptureRequest request = command.request;
    // Ids count up from 1 for each started job.
    request.job = ++lastJob;
    pending.insert(request.job, {command, std::move(done)});
    // The entry is taken back out, so a later jobFinished with this id finds nothing.
    if (!capture->start(request)) {
        const Pending job = pending.take(request.job);
        job.done(2, tr("another capture or window has the user's attention").toUtf8());
    }
}

void CaptureJobs::finished(quint64 job, const QPixmap& picture, const QString& error)
{
    if (!pending.contains(job))
        return;
    // Taken out before delivery, so a second signal for the same job does nothing.
    const Pending done = pending.take(job);
    if (!error.isEmpty())
        return done.done(2, error.toUtf8());
    // A null picture with no error means the user cancelled: status 1 and no output.
    if (picture.isNull())
        return done.done(1, QByteArray());
    QByteArray output;
    QString failure;
    if (!deliver(done.command, picture, &output, &failure))
        return done.done(2, failure.toUtf8());
    // The upload comes last, and its link is appended after anything deliver() wrote. With --save
    // --upload the saved path's line comes first and the link's line after it. done is captured by
    // copy because finished() returns before the upload answers.
    if (!done.command.upload)
        return done.done(0, output);
    uploader(picture, done.command.password,
             [done, output](const QString& link, const QString& uploadError) {
                 if (link.isEmpty())
                     done.done(2, uploadError.toUtf8());
                 else
                     done.done(0, output + link.toUtf8() + '\n');
             });
}

// When passwordUse is not set, nothing is refused.
QString CaptureJobs::passwordRefusal(const CaptureCommand& command) const
{
    // Said before the capture: nobody waits for a question a shell cannot
    // answer, and no upload goes out less protected than asked.
    if (!command.upload || !passwordUse)
        return QString();
    const PasswordUse use = passwordUse();
    // Required is met by any given password, including "".
    if (use == PasswordUse::Required && !command.password)
        return tr("the settings ask for a password for each upload: "
                  "give one with --password (\"\" for none)");
    // None still accepts an empty password.
    if (use == PasswordUse::None && command.password && !command.password->isEmpty())
        return tr("--password: the chosen uploader takes no password");
    return QString();
}

// Writes the outputs in a fixed order: file, save folder, raw PNG, clipboard, pin, editor. A
// failed file write or save stops everything, before the clipboard, pin or editor gets the
// picture. With --save and --raw, the path line comes before the PNG bytes in output.
bool CaptureJobs::deliver(const CaptureCommand& command, const QPixmap& picture, QByteArray* output,
                          QString* error)
{
    if (!command.path.isEmpty()) {
        QString reason;
        if (!ExportFiles::savePng(picture, command.path, false, &reason)) {
            *error = tr("cannot write %1: %2").arg(command.path, reason);
            return false;
        }
    }
    if (command.save) {
        const QString saved =
            ExportActions::saveToFolder(picture.toImage(), capture->pictureTitle(), error);
        // An empty path from saveToFolder means it failed; the reason it wrote into error is
        // passed back unchanged.
        if (saved.isEmpty())
            return false;
        *output += saved.toUtf8() + '\n';
    }
    if (command.raw)
        *output += PngEncoder().encode(picture.toImage());
    if (command.clipboard)
        QApplication::clipboard()->setMimeData(new PngMimeData(picture.toImage()),
                                               QClipboard::Clipboard);
    if (command.pin)
        pinner(picture);
    if (command.opensEditor()) {
        if (defaultSink && !command.edit)
            defaultSink(picture);
        else
            editor(picture);
    }
    return true;
}
