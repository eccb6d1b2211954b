// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/allfilesentry.h"

#include "core/appsettings.h"
#include "files/lastfiles.h"

AllFilesEntry::AllFilesEntry(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), network(network)
{
}

AllFilesEntry::~AllFilesEntry()
{
    // The window is built without a parent, so the entry deletes it; the QPointer is null once the
    // window is gone, and deleting null does nothing.
    delete lastFilesWindow;
}

void AllFilesEntry::openAllFiles()
{
    // Signed out: no files window is built or shown; only the two signals go out.
    if (!AppSettings::isSignedIn()) {
        emit accountTabRequested(
            tr("Your uploads are kept with your Zorvane account: sign in or register to see "
               "them."));
        emit analyticsEvent(QStringLiteral("ec=OpenWindow&ea=LastFiles&el=NotLogined"));
        return;
    }
    emit settingsCloseRequested();
    // The window is built once, and later calls reload its data instead; if it was destroyed, the
    // QPointer reads null and a new one is built.
    if (!lastFilesWindow) {
        lastFilesWindow = new LastFiles(network);
        connect(lastFilesWindow, &LastFiles::closeWindow, this,
                &AllFilesEntry::lastFilesCloseWindow);
        emit windowCreated(lastFilesWindow);
    } else {
        lastFilesWindow->loadData();
    }
    lastFilesWindow->show();
    lastFilesWindow->raise();
    lastFilesWindow->activateWindow();
    emit analyticsEvent(QStringLiteral("ec=OpenWindow&ea=LastFiles&el=Logined"));
}

void AllFilesEntry::lastFilesCloseWindow()
{
    if (!lastFilesWindow)
        return;
    // Disconnecting and clearing the pointer at once makes the next openAllFiles build a fresh
    // window, while deleteLater lets the window finish the signal that called here.
    disconnect(lastFilesWindow, &LastFiles::closeWindow, this,
               &AllFilesEntry::lastFilesCloseWindow);
    lastFilesWindow->deleteLater();
    lastFilesWindow = nullptr;
}
