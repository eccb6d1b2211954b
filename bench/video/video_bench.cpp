// SPDX-License-Identifier: GPL-3.0-or-later
// Records a moving picture through the real recorder and ffmpeg and prints
// what it cost. Run through video.sh.
#include "stallmeter.h"
#include "core/appsettings.h"
#include "video/ffmpegcommand.h"
#include "video/videorecord.h"
#include "videotestutil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Every debug-level message collects here; measure clears it before each recording and reads the
// last frame and dup/drop counters from it.
QString ffmpegLog;

void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Debug text is kept out of the terminal; other messages go to stderr as they come.
    if (type == QtDebugMsg)
        ffmpegLog += text;
    else
        fprintf(stderr, "%s\n", qPrintable(text));
}

// A picture that changes completely every 40 ms, as a video playing would.
class MovingPicture : public QWidget {
public:
    // Opaque painting spares Qt clearing the background before each paint; the 40 ms timer gives
    // 25 steps per second, the rate the recorder is set to.
    MovingPicture()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(&timer, &QTimer::timeout, this, [this] {
            ++step;
            update();
        });
        timer.start(40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        // The hue moves 7 degrees per step and the second colour sits opposite, e.g. step 30 gives
        // 210 and 30; qMax(1, width()) keeps the modulo from dividing by zero before the widget
        // has a size.
        g.setColorAt(0, QColor::fromHsv(step * 7 % 360, 200, 220));
        g.setColorAt(1, QColor::fromHsv((step * 7 + 180) % 360, 200, 120));
        p.fillRect(rect(), g);
        p.setPen(Qt::white);
        for (int y = 0; y < height(); y += 40)
            p.drawText((step * 9 + y) % qMax(1, width()), y + 20,
                       QStringLiteral("frame %1").arg(step));
        p.drawEllipse(QPoint(step * 13 % qMax(1, width()), height() / 2), 60, 60);
    }

private:
    QTimer timer;
    int step = 0;
};

// Same /proc parse as for clock ticks, divided by ticks per second; -1 when the file cannot be
// read.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after ")".
    return (f.value(11).toLongLong() + f.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Checks the predicate every 10 ms with a nested event loop between checks, so timers, signals and
// child processes keep being served; false once ms is exceeded. With an always-false predicate it
// is a sleep that keeps events flowing.
bool waitFor(const std::function<bool()>& pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        // Sleeps in the event loop: the benchmark itself costs nothing.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// ffprobe decodes the first video stream and prints its frame count; empty output gives 0.
int framesIn(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
            {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
             "stream=nb_read_frames", "-of", "csv=p=0", path});
    p.waitForFinished(120000);
    return p.readAllStandardOutput().trimmed().toInt();
}

// The QPointer lets the end wait until the recorder has been deleted after close.
void measure(const QString& format, const QSize& area, int seconds)
{
    QPointer<VideoRecord> owner = new VideoRecord;
    VideoRecord& recorder = *owner;
    recorder.changeFormat(format);
    recorder.changeFramerate(QStringLiteral("25"));
    // Full-HD areas start at the screen corner so the dragged frame fits; the small one is offset.
    const QPoint at = area.width() > 1000 ? QPoint(0, 0) : QPoint(100, 50);
    recorder.move(at);
    recorder.show();
    waitFor([] { return false; }, 300);
    if (area.width() > 1000) {
        // Pull the corner out to the area's size, as a user would.
        const QRect c = recorder.captureGeometry();
        VideoTest::drag(c.bottomRight() + QPoint(3, 3),
                        at + QPoint(area.width() + 10, 39 + area.height() + 5));
    }
    const QRect grabbed = recorder.captureGeometry();
    // The picture is painted by another process, so ours counts only the
    // recorder.
    QProcess picture;
    // The same executable in --picture mode paints over the grabbed rectangle, then the recorder
    // is raised above it.
    picture.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--picture"), QString::number(grabbed.x()),
                   QString::number(grabbed.y()), QString::number(grabbed.width()),
                   QString::number(grabbed.height())});
    picture.waitForStarted(10000);
    waitFor([] { return false; }, 1000);
    recorder.raise();

    ffmpegLog.clear();
    // Recording counts as started once the button shows the stop label; the first QProcess child
    // is taken as the grabbing ffmpeg.
    auto* record = recorder.findChild<QPushButton*>(QStringLiteral("bt_start_rec"));
    record->click();
    waitFor([&] { return record->text() == QStringLiteral("◼ Stop"); }, 10000);
    QProcess* ffmpeg = recorder.findChild<QProcess*>();
    const qint64 pid = ffmpeg->processId();
    QElapsedTimer wall;
    wall.start();
    // CPU of this process and of ffmpeg is sampled before and after the wait and divided by wall
    // time for percentages.
    const double ownStart = cpuSeconds(getpid());
    const double ffStart = cpuSeconds(pid);
    waitFor([] { return false; }, seconds * 1000);
    const double ownUsed = cpuSeconds(getpid()) - ownStart;
    const double ffUsed = cpuSeconds(pid) - ffStart;
    const double elapsed = wall.elapsed() / 1000.0;

    // Connected before the stop click so the signal cannot be missed.
    bool shown = false;
    QObject::connect(&recorder, &VideoRecord::previewShown, [&] { shown = true; });
    QElapsedTimer stop;
    StallMeter stall;
    stop.start();
    stall.start();
    record->click();
    // Waits up to 300 s for the preview, or for recording to stop with every child QProcess
    // exited, which ends the wait when no preview comes.
    waitFor(
        [&] {
            // A GIF is made by a second ffmpeg after the grab's.
            const auto processes = recorder.findChildren<QProcess*>();
            return shown || (!recorder.isRecording() &&
                             std::all_of(processes.begin(), processes.end(), [](QProcess* p) {
                                 return p->state() == QProcess::NotRunning;
                             }));
        },
        300000);
    const qint64 toPreview = stop.elapsed();
    qint64 toFirstFrame = -1;
    // For MP4 the first frame counts once the video window is exposed; otherwise it equals the
    // preview time, and it stays -1 when nothing was shown.
    if (shown && format == QLatin1String("mp4")) {
        // The video window is on the screen.
        waitFor(
            [&] {
                QWidget* video = recorder.videoWindow();
                return video && video->windowHandle() && video->windowHandle()->isExposed();
            },
            10000);
        toFirstFrame = stop.elapsed();
    } else if (shown) {
        toFirstFrame = toPreview;
    }
    stall.stop();

    // At 25 fps, e.g. 10.04 s of wall time expects 251 frames.
    const int expected = qRound(elapsed * 25);
    const int frames = shown ? framesIn(recorder.tmpFilePath()) : 0;
    int encoded = -1, dup = 0, drop = 0;
    auto it = QRegularExpression(QStringLiteral("frame=\\s*(\\d+)")).globalMatch(ffmpegLog);
    while (it.hasNext())
        encoded = it.next().captured(1).toInt();
    auto dups =
        QRegularExpression(QStringLiteral("dup=(\\d+)\\s+drop=(\\d+)")).globalMatch(ffmpegLog);
    // The log repeats these counters, so the loop keeps the last match, the final counts.
    while (dups.hasNext()) {
        const auto m = dups.next();
        dup = m.captured(1).toInt();
        drop = m.captured(2).toInt();
    }
    // Frames ffmpeg repeated to fill gaps were not grabbed.
    const int grabbedFrames = frames - dup;
    printf("%-4s %4dx%-4d %5.1f s  frames %4d / %4d expected (%5.1f %%), ffmpeg dup %d drop %d  "
           "ffmpeg CPU %5.1f %%  ours %4.2f %%  stop->preview %4lld ms (shown on screen %4lld ms)  "
           "%lld KiB  longest stall %.1f ms\n",
           qPrintable(format), grabbed.width(), grabbed.height(), elapsed, grabbedFrames, expected,
           expected ? 100.0 * grabbedFrames / expected : 0.0, dup, drop, 100.0 * ffUsed / elapsed,
           100.0 * ownUsed / elapsed, toPreview, toFirstFrame,
           shown ? QFileInfo(recorder.tmpFilePath()).size() / 1024 : 0LL, stall.longestMs());
    fflush(stdout);
    Q_UNUSED(encoded);
    // Setting VIDEO_BENCH_LOG prints the last 1500 characters of the collected log to stderr.
    if (qEnvironmentVariableIsSet("VIDEO_BENCH_LOG"))
        fprintf(stderr, "%s\n", qPrintable(ffmpegLog.right(1500)));
    // Waits up to 5 s for the recorder to be deleted, then kills the picture process.
    recorder.close();
    waitFor([&] { return owner.isNull(); }, 5000);
    picture.kill();
    picture.waitForFinished(5000);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program: widgets drawn without OpenGL, so that the first window
    // does not load the GL driver.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    // With --picture and four numbers this process only shows the moving picture at that geometry,
    // as started by measure.
    if (argc == 6 && QByteArray(argv[1]) == "--picture") {
        MovingPicture picture;
        picture.setGeometry(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
        picture.show();
        return app.exec();
    }
    // Keeps the application from quitting when a recorder window closes between measurements.
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc > 1)
        FfmpegCommand::setProgramDir(QString::fromLocal8Bit(argv[1]));
    qInstallMessageHandler(collect);
    // Seconds come from VIDEO_BENCH_SECONDS when positive, else 10.
    const int seconds = qEnvironmentVariableIntValue("VIDEO_BENCH_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("VIDEO_BENCH_SECONDS")
                            : 10;
    // VIDEO_BENCH_ONLY set to large skips the small area and small skips the large one; any other
    // value runs both. VIDEO_BENCH_FORMAT limits the run to one format.
    const QString only = qEnvironmentVariable("VIDEO_BENCH_ONLY");
    const QString formatOnly = qEnvironmentVariable("VIDEO_BENCH_FORMAT");
    // The sound an MP4 records ("none", "desktop", "microphone", "both").
    const QString sound = qEnvironmentVariable("VIDEO_BENCH_SOUND", QStringLiteral("none"));
    AppSettings::setValue(Keys::videoAudio, sound);
    printf("ffmpeg: %s; %d s per recording at 25 fps; sound: %s\n",
           qPrintable(FfmpegCommand::program()), seconds, qPrintable(sound));
    for (const QString& format : {QStringLiteral("mp4"), QStringLiteral("gif")}) {
        if (!formatOnly.isEmpty() && format != formatOnly)
            continue;
        if (only != QLatin1String("large"))
            measure(format, {623, 500}, seconds);
        if (only != QLatin1String("small"))
            measure(format, {1920, 1080}, seconds);
    }
    return 0;
}
