// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/capturecommand.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <functional>
#include <optional>

class CaptureController;

// Runs capture commands from the command line: starts the capture and
// sends its picture where the command says (standard output, a file, the
// clipboard, a pin, the editor, an upload), then reports the exit status
// and what to print.
class CaptureJobs : public QObject {
    Q_OBJECT
public:
    // status 0 done, 1 cancelled, 2 error; output: what the command prints
    // on standard output, or its error line for status 2.
    using Done = std::function<void(int status, const QByteArray& output)>;
    using PictureSink = std::function<void(const QPixmap& picture)>;
    // Uploads picture and calls back once with its link, or an error.
    using LinkDone = std::function<void(const QString& link, const QString& error)>;
    // password: the command's own; not given, none (the command never asks).
    using Uploader = std::function<void(const QPixmap& picture,
                                        const std::optional<QString>& password, LinkDone done)>;
    // What the upload's destination makes of a password: it takes none (a
    // custom uploader), one may be given, or the settings want one for each
    // upload.
    enum class PasswordUse { None, Optional, Required };

    explicit CaptureJobs(CaptureController* capture, QObject* parent = nullptr);

    // Where --edit, --pin and --upload go; without them those options are
    // refused.
    void setEditor(PictureSink sink) { editor = std::move(sink); }
    void setPinner(PictureSink sink) { pinner = std::move(sink); }
    void setUploader(Uploader sink) { uploader = std::move(sink); }
    // Asked before an upload's capture starts; Optional when not set.
    void setPasswordUse(std::function<PasswordUse()> use) { passwordUse = std::move(use); }
    // Where a picture goes without any output option; the editor when
    // not set.
    void setDefaultSink(PictureSink sink) { defaultSink = std::move(sink); }

    void run(const CaptureCommand& command, Done done);

private:
    void finished(quint64 job, const QPixmap& picture, const QString& error);
    // Why the command's upload cannot go as asked; empty when it can.
    QString passwordRefusal(const CaptureCommand& command) const;
    bool deliver(const CaptureCommand& command, const QPixmap& picture, QByteArray* output,
                 QString* error);

    struct Pending {
        CaptureCommand command;
        Done done;
    };
    CaptureController* capture;
    PictureSink editor;
    PictureSink pinner;
    PictureSink defaultSink;
    Uploader uploader;
    std::function<PasswordUse()> passwordUse;
    QHash<quint64, Pending> pending;
    quint64 lastJob = 0;
};
