// SPDX-License-Identifier: GPL-3.0-or-later
// A window that scrolls a known tall picture, as a web page or a chat
// does: zorvane_scroll_fixture [--rows N] [--header PX] [--footer PX]
// [--view PX]. The picture is scrollPage(800, N) in a view PX high
// (600), with optional fixed bars above and below it that do not scroll.
// The window is at the top left of the desktop, titled "ScrollFixture".
// Each line read on standard input is answered with where the view is on
// the desktop: "X Y WIDTH HEIGHT" (the page's columns, without the scroll
// bar), and where the window's client area is.
#include "scrollpage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <cstdio>
#include <unistd.h>

namespace {

// A fixed bar: a pattern of its own that no row of the page has.
QLabel* bar(int height, QRgb colour)
{
    QImage image(800, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::black);
    for (int x = 0; x < 800; x += 16)
        p.drawLine(x, 0, x + height, height);
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(image));
    label->setFixedHeight(height);
    return label;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption rows(QStringLiteral("rows"), QString(), QStringLiteral("n"),
                                  QStringLiteral("4000"));
    const QCommandLineOption header(QStringLiteral("header"), QString(), QStringLiteral("px"),
                                    QStringLiteral("0"));
    const QCommandLineOption footer(QStringLiteral("footer"), QString(), QStringLiteral("px"),
                                    QStringLiteral("0"));
    const QCommandLineOption view(QStringLiteral("view"), QString(), QStringLiteral("px"),
                                  QStringLiteral("600"));
    parser.addOptions({rows, header, footer, view});
    parser.process(app);

    QWidget window;
    window.setWindowTitle(QStringLiteral("ScrollFixture"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (parser.value(header).toInt() > 0)
        layout->addWidget(bar(parser.value(header).toInt(), qRgb(40, 120, 200)));
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QLabel;
    page->setPixmap(QPixmap::fromImage(scrollPage(800, parser.value(rows).toInt())));
    area->setWidget(page);
    area->setFixedSize(800 + area->verticalScrollBar()->sizeHint().width(),
                       parser.value(view).toInt());
    layout->addWidget(area);
    if (parser.value(footer).toInt() > 0)
        layout->addWidget(bar(parser.value(footer).toInt(), qRgb(200, 160, 40)));
    window.move(0, 0);
    window.show();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64];
        if (read(STDIN_FILENO, line, sizeof line) <= 0) {
            input.setEnabled(false);
            return;
        }
        const QPoint view = area->viewport()->mapToGlobal(QPoint(0, 0));
        const QPoint client = window.mapToGlobal(QPoint(0, 0));
        std::printf("%d %d %d %d %d %d %d %d\n", view.x(), view.y(), area->viewport()->width(),
                    area->viewport()->height(), client.x(), client.y(), window.width(),
                    window.height());
        std::fflush(stdout);
    });
    return app.exec();
}
