// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/videorecord.h"

#include "cloud/uploadlauncher.h"
#include "core/appsettings.h"
#include "platform/areaframe.h"
#include "platform/platform.h"
#include "ui_videorecord.h"
#include "video/recordingpreview.h"
#include "video/screenrecorder.h"
#include "video/videosettingspopup.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMovie>
#include <QScreen>
#include <QTimer>

namespace {

// The toolbar and each edge window share these flags: frameless tool windows without shadow that
// stay above the others.
constexpr Qt::WindowFlags recorderFlags = Qt::Tool | Qt::FramelessWindowHint |
                                          Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                          Qt::NoDropShadowWindowHint;

// A black band with white lines along its long sides: the outline shows on
// a dark desktop as on a light one.
QLabel* edgeLabel(const char* lines)
{
    // Without a parent each label is a top-level window of its own; the recorder's destructor
    // deletes them.
    auto* label = new QLabel;
    label->setWindowFlags(recorderFlags);
    // Example: "border-left-width: 1px; border-right-width: 1px;" gives a black vertical band with
    // a white line on both sides.
    label->setStyleSheet(QStringLiteral("background-color:#000; border: 0 solid #fff; %1")
                             .arg(QLatin1String(lines)));
    return label;
}

} // namespace

VideoRecord::VideoRecord(QWidget* parent) : QWidget(parent), ui(new Ui::VideoRecord)
{
    ui->setupUi(this);
    setWindowOpacity(1.0);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(recorderFlags);
    setMinimumWidth(minimumToolbarWidth);
    setFixedHeight(toolbarHeight);
    resize(toolbarWidth, toolbarHeight);
    // Quitting closes the recorder, and closeEvent stops the recording.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QWidget::close);
    // These filters let eventFilter see presses on the move bar, the start button and the clock,
    // where a press also hides the popup.
    ui->moveBar->installEventFilter(this);
    ui->playWidget->hide();
    ui->bt_start_rec->installEventFilter(this);
    ui->lcdNumber->installEventFilter(this);

    clock = new QTimer(this);
    clock->setInterval(1000);
    recorder = ScreenRecorder::create(this);
    connect(recorder, &ScreenRecorder::started, this, &VideoRecord::processStarted);
    connect(recorder, &ScreenRecorder::ended, this, &VideoRecord::recorderEnded);
    connect(recorder, &ScreenRecorder::failed, this, &VideoRecord::recorderFailed);
    connect(recorder, &ScreenRecorder::notice, this, &VideoRecord::recorderNotice);
    showClock(true);

    // The animation runs only while the white veil shows it.
    loading = new QMovie(QStringLiteral(":/loading.gif"), QByteArray(), this);
    // The first frame is shown without starting the animation.
    loading->jumpToFrame(0);
    // The popup is built first because placeWindows, called by buildEdges, moves it; buildEdges
    // precedes the preview, which is given captureLabel.
    buildPopup();
    buildEdges();
    preview = new RecordingPreview(captureLabel, this);
    connect(preview, &RecordingPreview::rewound, this,
            [this] { ui->bt_play_pause->setText(QStringLiteral("►")); });
    retranslate();
}

VideoRecord::~VideoRecord()
{
    recording = false;
    discardRecording();
    // The popup and the edge windows have no parent, so they are deleted by hand; the outline goes
    // before the labels it was given.
    delete popup;
    frame.reset();
    delete leftLabel;
    delete rightLabel;
    delete bottomLabel;
    delete cornerLabel;
    delete captureLabel;
    delete preview;
    delete ui;
}

void VideoRecord::buildPopup()
{
    popup = new VideoSettingsPopup;
    connect(popup, &VideoSettingsPopup::formatChosen, this, &VideoRecord::changeFormat);
    connect(popup, &VideoSettingsPopup::framerateChosen, this, &VideoRecord::changeFramerate);
    // The settings give only the buttons' exact texts; anything else stored
    // reads as the default.
    videoFormat = AppSettings::text(Keys::videoFormat);
    popup->checkFormat(videoFormat);
    ui->label_format->setText(videoFormat.toUpper());
    videoFramerate = AppSettings::text(Keys::videoFramerate);
    popup->checkFramerate(videoFramerate);
    popup->hide();
    popup->installEventFilter(this);
}

void VideoRecord::buildEdges()
{
    cornerLabel = edgeLabel("border-right-width: 1px; border-bottom-width: 1px;");
    leftLabel = edgeLabel("border-left-width: 1px; border-right-width: 1px;");
    rightLabel = edgeLabel("border-left-width: 1px; border-right-width: 1px;");
    bottomLabel = edgeLabel("border-top-width: 1px; border-bottom-width: 1px;");
    captureLabel = new QLabel;
    captureLabel->setWindowFlags(recorderFlags);
    frame = Platform::areaFrame({leftLabel, rightLabel, bottomLabel, cornerLabel});
    cornerLabel->installEventFilter(this);
    rightLabel->installEventFilter(this);
    bottomLabel->installEventFilter(this);

    // With the toolbar 633 wide: bottom edge 628 by 5, corner at 628, capture area 623 by 500.
    cornerLabel->setFixedSize(edgeSize, edgeSize);
    leftLabel->setFixedSize(edgeSize, initialAreaHeight);
    rightLabel->setFixedSize(edgeSize, initialAreaHeight);
    bottomLabel->setFixedSize(width() - edgeSize, edgeSize);
    captureLabel->setMovie(loading);
    captureLabel->setStyleSheet(QStringLiteral("background-color:#fff;"));
    captureLabel->setWindowOpacity(0.75);
    captureLabel->setAlignment(Qt::AlignCenter);
    captureLabel->setFixedSize(width() - 2 * edgeSize, initialAreaHeight);
    setIdleCursors(true);
    placeWindows();
    frame->show();
}

QRect VideoRecord::captureGeometry() const
{
    // Example: toolbar at (100, 200), 39 high, left edge 5 wide: the rectangle starts at (105,
    // 239).
    return QRect(x() + leftLabel->width(), y() + height(), captureLabel->width(),
                 captureLabel->height());
}

QRect VideoRecord::frameArea() const
{
    // Toolbar, area and bottom edge stacked: 39 + 500 + 5 = 544 high at first.
    return QRect(pos(), QSize(width(), height() + captureLabel->height() + edgeSize));
}

void VideoRecord::centreOn(const QRect& area)
{
    const QSize size = frameArea().size();
    // Example: area 1920×1040 at (0, 0), frame 633×544: x = 643, y = 248; a frame larger than area
    // gets a negative offset, which qMax turns into the area's top-left.
    const int x = area.left() + (area.width() - size.width()) / 2;
    const int y = area.top() + (area.height() - size.height()) / 2;
    move(qMax(x, area.left()), qMax(y, area.top()));
}

void VideoRecord::placeWindows()
{
    // Move and resize events can come before buildEdges made the labels; until then there is
    // nothing to place.
    if (!leftLabel)
        return;
    Platform::keepPlaced(this);
    const int px = x();
    const int py = y();
    const int w = width();
    const int h = height();
    popup->move(px + 120, py + 45);
    leftLabel->move(px, py + h);
    // The right edge lies inside the toolbar's width: with w = 633 it starts at px + 628.
    rightLabel->move(px + w - rightLabel->width(), py + h);
    captureLabel->move(px + leftLabel->width(), py + h);
    bottomLabel->move(px, py + h + captureLabel->height());
    // The corner follows the bottom edge, which is the width less one edge.
    cornerLabel->move(px + bottomLabel->width(), py + h + captureLabel->height());
    if (QWidget* video = videoWindow())
        video->setGeometry(captureLabel->geometry());
    // The outline follows the capture rectangle after each move and resize.
    frame->setArea(captureGeometry());
}

void VideoRecord::setIdleCursors(bool idle)
{
    // While recording, the grips and the move bar show the plain arrow, since neither drag nor
    // resize works then.
    const auto pick = [idle](Qt::CursorShape shape) { return idle ? shape : Qt::ArrowCursor; };
    ui->moveBar->setCursor(pick(Qt::SizeAllCursor));
    cornerLabel->setCursor(pick(Qt::SizeFDiagCursor));
    rightLabel->setCursor(pick(Qt::SizeHorCursor));
    bottomLabel->setCursor(pick(Qt::SizeVerCursor));
}

void VideoRecord::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placeWindows();
}

void VideoRecord::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeWindows();
}

void VideoRecord::mousePressEvent(QMouseEvent* event)
{
    // The press point in window coordinates is kept as the offset between pointer and window
    // during a drag.
    pressPos = event->localPos().toPoint();
}

void VideoRecord::mouseReleaseEvent(QMouseEvent*)
{
    // dragTarget is set only where the global pointer is unknown; the window moves to it only now.
    if (moving && dragTarget)
        move(*dragTarget);
    dragTarget.reset();
    moving = false;
    resizing = false;
}

void VideoRecord::mouseMoveEvent(QMouseEvent* event)
{
    // moving is set by a press on the move bar (eventFilter); nothing moves during a recording.
    if (!moving || recording)
        return;
    if (!Platform::knowsGlobalPointer()) {
        // Only the place on the window is known: the window stays put while
        // dragged, so that place stays true, and goes at the release; the
        // outline shows meanwhile where the rectangle will be.
        dragTarget = keptOnDesktop(pos() + event->pos() - pressPos);
        frame->setArea(captureGeometry().translated(*dragTarget - pos()));
        return;
    }
    // Example: pressed at (10, 5) in the window, pointer at (500, 300) globally: the window goes
    // to (490, 295), then is clamped.
    move(keptOnDesktop(event->globalPos() - pressPos));
}

QPoint VideoRecord::keptOnDesktop(QPoint target) const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect virtualArea = screen->virtualGeometry();
        // The upper limits come first and the lower last, so a frame larger than the desktop ends
        // at the left and the free area's top. Example: desktop 1920 wide, toolbar 633: x is at
        // most 1287.
        target.setX(qMin(target.x(), virtualArea.width() - width()));
        target.setY(qMin(target.y(), virtualArea.height() - height() - captureLabel->height()));
        target.setX(qMax(target.x(), 0));
        target.setY(qMax(target.y(), screen->availableGeometry().top()));
    }
    return target;
}

bool VideoRecord::eventFilter(QObject* watched, QEvent* event)
{
    // Only the corner, right and bottom edges resize; the left edge is no grip.
    const bool grip = watched == cornerLabel || watched == rightLabel || watched == bottomLabel;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press on any watched object but the popup hides it.
        if (watched != popup)
            popup->hide();
        if (watched == ui->moveBar)
            moving = true;
        if (grip) {
            resizing = true;
            activeGrip = watched;
        }
        break;
    case QEvent::MouseButtonRelease:
        resizing = false;
        break;
    case QEvent::MouseMove:
        // Moves come to the grip that was pressed, which activeGrip also holds.
        if (resizing && grip)
            resizeByGrip(static_cast<QMouseEvent*>(event)->globalPos());
        break;
    default:
        break;
    }
    // No event is consumed; each goes on to its object.
    return QWidget::eventFilter(watched, event);
}

void VideoRecord::resizeByGrip(const QPoint& cursor)
{
    if (activeGrip == cornerLabel || activeGrip == rightLabel) {
        // Example: x = 100, pointer at 900: width 800, bottom edge 795, capture 790;
        // setMinimumWidth keeps the toolbar at least 300 wide.
        resize(cursor.x() - x(), height());
        bottomLabel->setFixedWidth(width() - cornerLabel->width());
        captureLabel->setFixedWidth(width() - leftLabel->width() - rightLabel->width());
    }
    if (activeGrip == cornerLabel || activeGrip == bottomLabel) {
        // Example: y = 200, toolbar 39, bottom edge 5, pointer at 800: h = 556; any h of 100 or
        // less leaves the heights as they are.
        const int h = cursor.y() - y() - height() - bottomLabel->height();
        if (h > 100) {
            leftLabel->setFixedHeight(h);
            rightLabel->setFixedHeight(h);
            captureLabel->setFixedHeight(h);
        }
    }
    // A height-only change does not resize the toolbar, so nothing else would move the edges.
    placeWindows();
}

void VideoRecord::on_bt_settings_clicked()
{
    // The finishing recording's format decides its preview and its save.
    if (recording || recorder->isRunning())
        return;
    popup->setVisible(!popup->isVisible());
}

void VideoRecord::changeFormat(const QString& value)
{
    videoFormat = value;
    // Stored so that the next recorder starts with this format.
    AppSettings::setValue(Keys::videoFormat, value);
    ui->label_format->setText(value.toUpper());
}

void VideoRecord::changeFramerate(const QString& value)
{
    videoFramerate = value;
    AppSettings::setValue(Keys::videoFramerate, value);
}

void VideoRecord::on_bt_close_clicked()
{
    stopRecording();
    close();
}

void VideoRecord::closeEvent(QCloseEvent* event)
{
    closing = true;
    popup->close();
    // The recording is stopped before its windows go.
    stopRecording();
    frame->close();
    captureLabel->close();
    preview->close();
    event->accept();
    // A running upload still reads the recording: the recorder stays (hidden)
    // until the upload reports that it is done.
    if (runningUploads > 0)
        return;
    discardRecording();
    // Deleting later clears the QPointer that VideoEntry holds.
    deleteLater();
}

void VideoRecord::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void VideoRecord::retranslate()
{
    setWindowTitle(tr("Video Recorder"));
    ui->bt_save->setText(tr("Save"));
    ui->bt_upload->setText(tr("Upload"));
    // Three states: recording, ffmpeg still running after the stop, or idle.
    if (recording)
        ui->bt_start_rec->setText(tr("◼ Stop"));
    else if (recorder->isRunning())
        ui->bt_start_rec->setText(tr("Saving..."));
    else
        ui->bt_start_rec->setText(tr("• Record"));
}
