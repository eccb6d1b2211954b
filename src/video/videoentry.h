// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class UploadLauncher;
class VideoRecord;

// The tray's "&Capture Video": a signed-in user gets a new recorder on every
// click; a signed-out user is sent to the account tab of the settings.
// Nothing of the recorder exists before the first click.
class VideoEntry : public QObject {
    Q_OBJECT
public:
    // Recordings are uploaded through uploads (not owned).
    explicit VideoEntry(UploadLauncher* uploads, QObject* parent = nullptr);
    // Recorders still there go with the entry (and their recordings with them).
    ~VideoEntry() override;

    // The recorders that are still there, oldest first.
    QList<VideoRecord*> recorders() const;

public slots:
    void clickVideoCapture();
    // Recordings that an earlier run did not live to finish are finished
    // now and each offered in a recorder of its own, as after a stop.
    void recoverLeftovers();

signals:
    // Recording needs an account: the settings window should open on its
    // account tab, saying why.
    void accountTabRequested(const QString& why);
    void recorderCreated(VideoRecord* recorder);
    void analyticsEvent(const QString& params);
    // A sentence for the user.
    void notice(const QString& text);

private:
    VideoRecord* openRecorder();

    UploadLauncher* uploads;
    QList<QPointer<VideoRecord>> opened;
};
