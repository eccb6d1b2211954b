// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktopsession.h"

#include <QPoint>
#include <QProcess>
#include <QString>

// The world of one scenario on the headless GNOME desktop that gnomerun
// made: the built zorvane started as a user starts it, keys and the pointer
// driven through mutter's remote desktop API, the screen seen through the
// shell's own screenshots. What it starts is stopped by PID when it ends.
class GnomeSession : public DesktopSession {
public:
    GnomeSession();
    ~GnomeSession();

    // --- the desktop
    // Leaves the Activities overview the shell starts in (Escape).
    bool leaveOverview();
    // Stores the answer a user gives to the question at the first
    // screenshot a program asks for ("yes" or "no"), so that the portal
    // takes it, or refuses it, without asking.
    static bool answerScreenshotQuestion(const QString& answer);
    // The stored answer: "yes", "no", or empty when none is stored.
    static QString screenshotAnswer();

    // --- the application
    // Settings with every endpoint at a closed loopback port.
    void writeSettings();
    // Starts zorvane as a user does.
    bool startApp(const QStringList& args = {});
    QProcess& app() { return appProcess; }

    // --- input (evdev codes), as from a keyboard and mouse
    bool key(int code);
    bool moveTo(const QPoint& at);
    // Press at from, several moves with short pauses, release at to.
    bool drag(const QPoint& from, const QPoint& to, int steps = 8);

    // --- what the user sees: the shell's own screenshot without the
    // pointer; null on failure.
    static QImage screenshot();
    static bool overviewActive();

private:
    bool connectInput();
    bool notify(const char* method, const QVariantList& args);
    bool button(bool pressed);

    QProcess appProcess;
    QString remoteSession;
    QString stream;
};
