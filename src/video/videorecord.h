// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "video/previewplayer.h"

#include <QPoint>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <memory>
#include <optional>

#include "cloud/uploadlauncher.h"

namespace Ui {
class VideoRecord;
}
class AreaFrame;
class QLabel;
class QMovie;
class QTimer;
class RecordingPreview;
class ScreenRecorder;
class VideoSettingsPopup;

// The video recorder: a thin toolbar with black edges below it that frame
// the rectangle ffmpeg records. Once the recording is written the same
// window previews it and offers to save or upload it. Each recording lives
// in a private folder of its own that goes with the recording.
class VideoRecord : public QWidget {
    Q_OBJECT
public:
    static constexpr int toolbarWidth = 633;
    static constexpr int toolbarHeight = 39;
    static constexpr int minimumToolbarWidth = 300;
    static constexpr int edgeSize = 5;
    static constexpr int initialAreaHeight = 500;
    static constexpr int gifLimitSeconds = 60;
    static constexpr int mp4LimitSeconds = 3600;

    explicit VideoRecord(QWidget* parent = nullptr);
    ~VideoRecord() override;

    // Uploads go through launcher (not owned).
    void setUploadLauncher(UploadLauncher* launcher) { uploads = launcher; }

    void stopRecording();
    void resetRecordState();
    // Finishes a recording cut off by an earlier run of the program (a
    // folder of UnfinishedMark::leftovers) and shows it as if it had just
    // been stopped: previewShown or recordingFailed follows. False when it
    // cannot be taken over.
    bool finishLeftover(const QString& folder);

    bool isRecording() const { return recording; }
    bool isUploading() const { return runningUploads > 0; }
    QString format() const { return videoFormat; }
    QString framerate() const { return videoFramerate; }
    QString tmpFilePath() const;
    int secondsRecorded() const { return seconds; }
    // What the clock shows ("00:01", "00 02").
    QString clockText() const { return clockShown; }
    // The clock's tick interval (1000 ms).
    void setClockInterval(int ms);
    // How long ffmpeg may take to end after "q" (30 s).
    void setQuitTimeout(int ms);
    // The rectangle that is recorded, in global coordinates.
    QRect captureGeometry() const;
    // The toolbar with the outlined area below it.
    QRect frameArea() const;
    // Puts the whole frame in the middle of area (a screen's free part),
    // inside it where it is smaller than the frame.
    void centreOn(const QRect& area);

    // The separate windows the recorder is made of.
    QLabel* captureArea() const { return captureLabel; }
    QLabel* leftEdge() const { return leftLabel; }
    QLabel* rightEdge() const { return rightLabel; }
    QLabel* bottomEdge() const { return bottomLabel; }
    QLabel* cornerGrip() const { return cornerLabel; }
    VideoSettingsPopup* settingsPopup() const { return popup; }
    // What outlines the recorded rectangle on the screen.
    AreaFrame* outline() const { return frame.get(); }
    // The MP4 preview's window and player, made for the first MP4 preview.
    QWidget* videoWindow() const;
    PreviewPlayer* mediaPlayer() const;
    QMovie* gifPreview() const;

signals:
    void emitAnalitycs(QString val);
    // The recording was written and the preview is set up.
    void previewShown();
    // A recording ended without a usable file.
    void recordingFailed();

public slots:
    void on_bt_start_rec_clicked();
    void on_bt_close_clicked();
    void tick();
    void on_bt_settings_clicked();
    void changeFormat(const QString& value);
    void changeFramerate(const QString& value);
    void on_bt_play_pause_clicked();
    void on_bt_save_clicked();
    void on_bt_upload_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEdges();
    void buildPopup();
    void placeWindows();
    void resizeByGrip(const QPoint& cursor);
    void setIdleCursors(bool idle);
    void showClock(bool colon);
    void setDot(bool red);
    void retranslate();
    // Recording
    bool startRecorder();
    void processStarted();
    void recorderFailed(const QString& reason);
    // Told while the recording goes on: a box that waits for nobody.
    void recorderNotice(const QString& text);
    void recorderEnded();
    void encodingFinished();
    void processEnded();
    QString analyticsLabel() const;
    // Preview, save and upload
    void showPreview();
    bool copyRecording(const QString& target, QString* error) const;
    void removeTmpFile();
    // Removes the recording and its folder; stops a running ffmpeg first.
    void discardRecording();

    Ui::VideoRecord* ui;
    VideoSettingsPopup* popup = nullptr;
    QLabel* leftLabel = nullptr;
    QLabel* rightLabel = nullptr;
    QLabel* bottomLabel = nullptr;
    QLabel* cornerLabel = nullptr;
    QLabel* captureLabel = nullptr;
    std::unique_ptr<AreaFrame> frame;
    QMovie* loading = nullptr;
    ScreenRecorder* recorder = nullptr;
    RecordingPreview* preview = nullptr;
    QTimer* clock = nullptr;
    QPointer<UploadLauncher> uploads;

    bool recording = false;
    bool moving = false;
    bool resizing = false;
    bool closing = false;
    QObject* activeGrip = nullptr;
    QPoint pressPos;
    // Where a drag puts the recorder at the release, where the window must
    // stay put while dragged.
    std::optional<QPoint> dragTarget;
    // target, kept on the desktop.
    QPoint keptOnDesktop(QPoint target) const;
    int runningUploads = 0;
    int seconds = 0;
    QString videoFormat = QStringLiteral("mp4");
    QString videoFramerate = QStringLiteral("25");
    QString clockShown;
};
