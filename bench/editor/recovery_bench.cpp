// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's recovery copy of a 4K capture: the longest stall of the GUI
// thread while changes are written in the background, the writes a burst
// of changes costs, and the writes while nothing changes (none). Prints
// figures; run with QT_QPA_PLATFORM=offscreen or under a display.
#include "benchpictures.h"
#include "editor/editordocument.h"
#include "editor/editorrecovery.h"
#include "editor/recoverywriter.h"
#include "editor/screenshot.h"
#include "stallmeter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

void addLine(EditorDocument* doc, int i)
{
    DrawObject r;
    r.kind = r.KindLine;
    r.size = 3;
    r.color = Qt::red;
    r.x1 = 100 + i * 7;
    r.y1 = 100;
    r.x2 = 2000;
    r.y2 = 300 + i * 11;
    r.normalize(3840, 2160);
    r.imageIndex = doc->currentImageIndex();
    doc->objects.append(r);
    doc->pushHistory();
}

// Runs the event loop for ms milliseconds.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void waitIdle(RecoveryWriter* writer)
{
    while (writer->pending() > 0)
        spin(10);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Screenshot editor;
    EditorRecovery recovery(nullptr, dir.filePath(QStringLiteral("recovery")));
    recovery.attach(&editor);
    RecoveryWriter* writer = recovery.writer();
    const QPixmap picture = QPixmap::fromImage(BenchPictures::screenLike(3840, 2160));

    editor.showCapture(picture);
    QElapsedTimer first;
    first.start();
    while (writer->writesDone() < 1)
        spin(10);
    std::printf("first copy of a 3840x2160 capture on disk after %lld ms\n",
                static_cast<long long>(first.elapsed()));

    // Sixty changes, one every 50 ms (a person drawing fast), then the last
    // write.
    StallMeter meter;
    const int before = writer->writesDone();
    meter.start();
    for (int i = 0; i < 60; ++i) {
        addLine(editor.document(), i);
        spin(50);
    }
    spin(1200);
    waitIdle(writer);
    meter.stop();
    std::printf("60 changes over 3 s: %d writes, longest GUI stall %.1f ms (%d ticks)\n",
                writer->writesDone() - before, meter.longestMs(), meter.tickCount());

    // Nothing changes for five seconds.
    const int quiet = writer->writesDone();
    meter.start();
    spin(5000);
    meter.stop();
    std::printf("5 s without changes: %d writes, longest GUI stall %.1f ms\n",
                writer->writesDone() - quiet, meter.longestMs());
    return 0;
}
