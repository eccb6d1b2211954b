// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/dialogs.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QVariant>

class QAction;
class QMenu;

class QWidget;

namespace TestEnv {
// Folder of the built executables (zorvane, zorvane-cloud).
QString binDir();
QString sourceDir();
// The private test folder that xrun made (HOME etc. live below it).
QString root();
QString desktopDir();
// Points every cloud endpoint setting at base (e.g. a recorder's URL).
void pointEndpointsAt(const QString& base);
// Waits (processing events) until pred() or the timeout.
bool waitFor(const std::function<bool()>& pred, int timeoutMs = 5000);
// Waits until place() gives the same non-empty rectangle in three reads a
// tenth of a second apart (a tray host embeds an icon and may move it once
// more); that rectangle, or an empty one at the timeout.
QRect waitForSteadyPlace(const std::function<QRect()>& place, int timeoutMs = 20000);
// Calls an editor's upload slot (a click on Upload) and waits until the
// picture is encoded and handed over: the editor takes input again.
bool uploadFromEditor(QWidget* editor, const char* slot = "on_bt_upload_clicked");
// Runs program to its end while this process goes on answering events (it
// may own the clipboard the program reads); its standard output.
QByteArray runServingEvents(const QString& program, const QStringList& args);
// The X clipboard as another program (xclip) reads it: the data of one MIME
// type, or its text. This process goes on answering events meanwhile, as it
// may own the selection.
QByteArray clipboardData(const QString& type);
QString clipboardText();
// The entry of menu (the tray's, say) whose text is text, "&" marks and
// all, looked up in its submenus too; null when there is none.
QAction* menuEntry(const QMenu* menu, const QString& text);
// Ends a child the test started: SIGTERM, then SIGKILL if it lingers.
void stopProcess(QProcess& process);
} // namespace TestEnv

// A picture as 32-bit RGB, so that two pictures compare by their pixels
// whatever their formats.
QImage rgb(const QImage& image);
QImage rgb(const QPixmap& pixmap);

// Answers the application's modal dialogs in order and records what was asked.
// Unanswered dialogs are cancelled (Cancel / empty path / invalid colour).
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    void answer(const QVariant& value) { answers.append(value); }
    const QList<DialogRequest>& asked() const { return requests; }
    void clear()
    {
        answers.clear();
        requests.clear();
    }

private:
    QList<QVariant> answers;
    QList<DialogRequest> requests;
};
