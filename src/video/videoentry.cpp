// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/videoentry.h"

#include "cloud/uploadlauncher.h"
#include "core/appsettings.h"
#include "video/unfinishedmark.h"
#include "video/videorecord.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

VideoEntry::VideoEntry(UploadLauncher* uploads, QObject* parent) : QObject(parent), uploads(uploads)
{
}

VideoEntry::~VideoEntry()
{
    // Only recorders still alive are deleted; those already gone are null in opened.
    for (VideoRecord* recorder : recorders())
        delete recorder;
}

QList<VideoRecord*> VideoEntry::recorders() const
{
    QList<VideoRecord*> alive;
    // A QPointer turns null once its recorder is destroyed, as after closeEvent's deleteLater.
    for (const QPointer<VideoRecord>& recorder : opened) {
        if (recorder)
            alive.append(recorder);
    }
    return alive;
}

void VideoEntry::clickVideoCapture()
{
    if (!AppSettings::isSignedIn()) {
        emit accountTabRequested(
            tr("Recording video needs a Zorvane account: sign in or register here."));
        emit analyticsEvent(QStringLiteral("ec=OpenWindow&ea=VideoRecorder&el=NotLogined"));
        return;
    }
    openRecorder();
    emit analyticsEvent(QStringLiteral("ec=OpenWindow&ea=VideoRecorder&el=Logined"));
}

VideoRecord* VideoEntry::openRecorder()
{
    auto* recorder = new VideoRecord;
    recorder->setUploadLauncher(uploads);
    // Null entries of closed recorders are dropped on each open, so opened does not grow without
    // end.
    opened.removeAll(nullptr);
    opened.append(recorder);
    recorder->show();
    connect(recorder, &VideoRecord::emitAnalitycs, this, &VideoEntry::analyticsEvent);
    // In the middle of the screen the user is looking at: the one that
    // holds the pointer.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // screenAt gives null when the pointer is on no screen; the primary screen is used then, and
    // with no screen at all the recorder stays where it is.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        recorder->centreOn(screen->availableGeometry());
    emit recorderCreated(recorder);
    return recorder;
}

void VideoEntry::recoverLeftovers()
{
    // The recording is the user's whatever the sign-in says now: it is
    // offered like one just stopped, to be saved or uploaded.
    for (const QString& folder : UnfinishedMark::leftovers()) {
        VideoRecord* recorder = openRecorder();
        // The notice is tied to this recorder and is said only once the recovered recording shows.
        connect(recorder, &VideoRecord::previewShown, this, [this] {
            emit notice(tr("Zorvane did not close properly: the recording you were making was "
                           "kept up to its last second. Save or upload it from the recorder."));
        });
        // Connected before finishLeftover, so a failure it reports closes the recorder.
        connect(recorder, &VideoRecord::recordingFailed, recorder, &QWidget::close);
        // A folder that cannot be taken over, for example because another run now holds it, gets
        // its recorder closed at once.
        if (!recorder->finishLeftover(folder))
            recorder->close();
    }
}
