// SPDX-License-Identifier: GPL-3.0-or-later
// A private Xvfb display with a flat grey desktop, read back pixel by pixel,
// for the benchmarks that time what appears on the screen from outside the
// program that draws it.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <xcb/xcb.h>

// The empty desktop's colour and what the overlay's darkening makes of it.
constexpr quint8 grey = 200;
constexpr int dimmedGrey = (grey * 155 + 100 * 100) / 255;

inline double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

class Display {
public:
    bool start(const QString& size)
    {
        server.setProgram(QStringLiteral("Xvfb"));
        server.setArguments(
            {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", size + "x24"});
        server.start();
        if (!server.waitForReadyRead(10000))
            return false;
        name = ":" + QString::fromLatin1(server.readLine().trimmed());
        connection = xcb_connect(qPrintable(name), nullptr);
        if (xcb_connection_has_error(connection))
            return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        root = screen->root;
        width = screen->width_in_pixels;
        height = screen->height_in_pixels;
        const quint32 background[] = {quint32(grey << 16 | grey << 8 | grey)};
        xcb_change_window_attributes(connection, root, XCB_CW_BACK_PIXEL, background);
        xcb_clear_area(connection, 0, root, 0, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        return true;
    }

    ~Display()
    {
        if (connection)
            xcb_disconnect(connection);
        server.terminate();
        server.waitForFinished(3000);
    }

    // Green channel of one screen pixel (the desktop is grey).
    int probe(int x, int y)
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, 1, 1, ~0u),
            nullptr);
        if (!reply)
            return -1;
        const int green = xcb_get_image_data(reply)[1];
        std::free(reply);
        return green;
    }

    // The overlay's first frame is flushed in one piece; probe both ends,
    // away from the crosshair through the pointer (the screen's centre).
    bool overlayShown()
    {
        return qAbs(probe(width - 2, height - 2) - dimmedGrey) <= 1 &&
               qAbs(probe(width / 4, 2) - dimmedGrey) <= 1;
    }
    // Anything drawn over both ends of the desktop: another program's
    // overlay, whatever it looks like.
    bool coveredAtBothEnds()
    {
        const int a = probe(width - 2, height - 2), b = probe(width / 4, 2);
        return a >= 0 && b >= 0 && a != grey && b != grey;
    }
    bool desktopShown()
    {
        return probe(width - 2, height - 2) == grey && probe(width / 4, 2) == grey;
    }

    QProcess server;
    QString name;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    int width = 0, height = 0;
};

inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::usleep(200);
    }
    return true;
}

inline bool xdotool(const QString& display, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(5000) && p.exitCode() == 0;
}

inline double xwdMs(const QString& display)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(QStringLiteral("xwd"), {"-root", "-silent"});
    p.waitForFinished(30000);
    return timer.nsecsElapsed() / 1e6;
}


// The environment of a program started on display with a home, settings,
// runtime and temporary folder of its own below folder; its cloud addresses
// point at a loopback port nobody listens to.
inline QProcessEnvironment privateEnvironment(const QString& folder, const QString& display)
{
    const QDir root(folder);
    for (const char* dir : {"home/Desktop", "config/Zorvane", "runtime", "tmp"})
        root.mkpath(QString::fromLatin1(dir));
    QFile::setPermissions(root.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", root.filePath("home"));
    env.insert("XDG_CONFIG_HOME", root.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
    env.insert("TMPDIR", root.filePath("tmp"));
    QFile conf(root.filePath("config/Zorvane/Zorvane.conf"));
    if (conf.open(QIODevice::WriteOnly))
        conf.write("[General]\nanalytics_url=http://127.0.0.1:9/collect\n"
                   "api_url=http://127.0.0.1:9/api/\npush_url=http://127.0.0.1:9/push/\n");
    return env;
}
