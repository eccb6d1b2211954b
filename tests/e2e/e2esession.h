// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloudserverprocess.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>

// One top-level X window of the application as xwininfo reports it.
struct AppWindow {
    quint32 id = 0;
    QString name;
    QRect geometry; // absolute position of the client area, size
    bool isNull() const { return id == 0; }
};

// The world of one end-to-end scenario, driven from outside as a user
// would: zorvane-cloud on a free loopback port with its own data folder,
// the application's settings pointing at it, the built zorvane started on
// the display that xrun made, and the X tools (xdotool, xwininfo, xclip)
// to act on it and look at it. Everything started here is stopped by PID
// when the session ends.
class E2eSession : public QObject {
    Q_OBJECT
public:
    E2eSession();
    ~E2eSession() override;

    // --- cloud server
    bool startServer();
    // Stops the server; abruptly = SIGKILL, a server that is simply gone.
    void stopServer(bool abruptly = false);
    QUrl serverUrl() const { return server_url; }
    QString serverDataDir() const;
    QList<QJsonObject> requestLog() const;

    // --- the application
    // Writes the settings file before the start: every endpoint at the
    // server (or, without one, at a closed loopback port), plus extra keys.
    void writeSettings(const QVariantMap& extra = {});
    QString settingsPath() const;
    // Starts zorvane with args and waits for its tray icon.
    bool startApp(const QStringList& args = {});
    // Starts zorvane with args and waits for nothing more (no tray to wait for).
    bool launchApp(const QStringList& args = {});
    // Another command for startApp, e.g. an installed copy: program, then
    // leadingArgs, then startApp's args.
    void setAppCommand(const QString& program, const QStringList& leadingArgs = {});
    QProcess& app() { return app_process; }
    // Waits for the application to end by itself.
    bool waitForAppExit(int timeoutMs);

    // --- the tray
    QRect trayIcon() const { return tray_icon; }
    void clickTray(int button = 1);
    // Right-click on the icon, wait for the menu, then press keys in it.
    bool chooseFromTrayMenu(const QStringList& keys);
    // Right-click at p, wait for the context menu there, then press keys in it.
    bool chooseFromContextMenu(QPoint p, const QStringList& keys);

    // --- windows
    QList<AppWindow> visibleWindows() const;
    // Waits until the program shows nothing but its tray icon (no editor,
    // overlay or message box; the tray's balloon may show beside it); lists
    // what else is shown when it does not.
    bool waitForOnlyTheTray(int timeoutMs = 10000) const;
    AppWindow waitForWindow(const QString& name, int timeoutMs = 15000) const;
    AppWindow waitForWindow(const std::function<bool(const AppWindow&)>& pred,
                            int timeoutMs = 15000) const;
    // The window with the window manager's frame around it.
    static QRect frameGeometry(const AppWindow& window);
    bool waitForWindowGone(const QString& name, int timeoutMs = 15000) const;
    bool waitForWindowGone(const AppWindow& window, int timeoutMs = 15000) const;
    // As the close button in the window's title bar does: the window manager
    // asks the window to close.
    void closeWindow(const AppWindow& window) const;
    // Waits until the window has the keyboard focus.
    bool waitForActive(const AppWindow& window, int timeoutMs = 10000) const;
    quint32 activeWindow() const;

    // --- input
    void key(const QString& keys) const;
    void type(const QString& text) const;
    void moveMouse(QPoint p) const;
    void click(QPoint p, int button = 1) const;
    // Press at from, move there in small steps, release at to.
    void drag(QPoint from, QPoint to, int steps = 12) const;

    // Ctrl+S in the editor, then the save dialog answered by typing path
    // (its folder is created first); true once the dialog is gone.
    bool saveAs(const QString& path) const;

    // --- what the user sees and gets
    QImage grabDisplay() const;
    // Finds where expected is shown inside within, judged by a block of
    // pixels near its top-left corner that must match exactly; returns the
    // screen position of expected's (0, 0). Null point when not found.
    static QPoint findImage(const QImage& screen, const QRect& within, const QImage& expected);
    // A toolbar button of the editor as it is drawn in one state: the
    // button image (e.g. "arrow_n") on the editor's background.
    static QImage toolbarImage(const QString& name);
    // Clicks the editor's toolbar button whose normal image is name + "_n"
    // and waits until it shows afterImage (e.g. its checked look); returns
    // the button's centre, or a null point when it was not found.
    QPoint clickToolbarButton(const AppWindow& editor, const QString& name,
                              const QString& afterImage = QString());
    // Waits until the image is shown inside within.
    bool waitForImage(const QImage& image, const QRect& within, int timeoutMs = 10000) const;
    // Waits until the editor shows picture; the screen position of its
    // (0, 0), or a null point when it did not come.
    QPoint waitForPictureIn(const AppWindow& editor, const QImage& picture) const;
    // As a user captures a region: Print with the pointer out of the way,
    // a drag over region on the overlay, then the editor, active, showing
    // picture (what the region holds). The editor and in canvas the screen
    // position of the picture's (0, 0); a null window when any step failed.
    AppWindow captureRegionWithPrint(const QRect& region, const QImage& picture,
                                     QPoint* canvas = nullptr);
    QString clipboardText() const;
    // Waits until the clipboard holds a PNG picture; it as 32-bit RGB, null
    // when none came.
    QImage waitForClipboardPicture() const;
    // Puts text on the clipboard (xclip serves it) and waits until it is there.
    bool setClipboardText(const QString& text) const;
    QByteArray clipboardData(const QString& target) const;
    // Waits until the clipboard holds a text that pred accepts.
    QString waitForClipboardText(const std::function<bool(const QString&)>& pred,
                                 int timeoutMs = 20000) const;
    QByteArray fetch(const QUrl& url, int* status = nullptr) const;

    // Saves a screenshot of the display, the server's request log, the
    // application's output and its settings under the build tree's
    // tests/e2e-artifacts/<test name>/ and prints the folder.
    void saveArtifacts();
    // Keeps a picture the test compared beside those artifacts, to be looked
    // at when the comparison failed.
    static void keepPicture(const QString& name, const QImage& picture);

    static QString run(const QString& program, const QStringList& args, int* exitCode = nullptr,
                       int timeoutMs = 20000);

private:
    QRect findTrayIcon() const;
    void keepClicksApart() const;

    CloudServerProcess server_process;
    QProcess app_process;
    QString app_program;
    QStringList app_leading_args;
    QUrl server_url;
    QRect tray_icon;
    QString work_dir;
    mutable QElapsedTimer last_press;
};
