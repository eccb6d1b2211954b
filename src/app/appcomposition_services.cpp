// SPDX-License-Identifier: GPL-3.0-or-later
// The cloud-backed services' wiring: the files window, clipboard mirroring
// with the push channel, and the recorder.
#include "app/appcomposition.h"

#include "app/trayicon.h"
#include "app/windowcoordinator.h"
#include "core/networkcontext.h"
#include "core/settingsstore.h"
#include "files/allfilesentry.h"
#include "files/lastfiles.h"
#include "settings/settings.h"
#include "sync/clipboardsync.h"
#include "sync/pushchannel.h"
#include "video/videoentry.h"

void AppComposition::connectAllFiles()
{
    connect(trayIcon, &TrayIcon::allFilesRequested, allFilesEntry, &AllFilesEntry::openAllFiles);
    // The window is built on first use; the coordinator knows it while it is open.
    connect(allFilesEntry, &AllFilesEntry::windowCreated, coordinator,
            [this](LastFiles* window) { coordinator->setLastFiles(window); });
    // Signed out, the entry opens the settings on the account tab.
    connect(
        allFilesEntry, &AllFilesEntry::accountTabRequested, coordinator,
        [this](const QString& why) { coordinator->openSettingsOnTab(Settings::AccountTab, why); });
    connect(allFilesEntry, &AllFilesEntry::settingsCloseRequested, coordinator,
            &WindowCoordinator::closeSettings);
    trayIcon->setAllFilesEnabled(true);
}

void AppComposition::connectCloudSync()
{
    // Text pushed from the cloud goes into the clipboard without coming back.
    clipboardSyncer = new ClipboardSync(networkContext->manager(), this);
    pushChannel = new PushChannel(networkContext, this);
    connect(pushChannel, &PushChannel::clipboardTextReceived, clipboardSyncer,
            &ClipboardSync::setFromCloud);
    connect(pushChannel, &PushChannel::trayMessageReceived, trayIcon, &TrayIcon::showNotification);
    connect(coordinator, &WindowCoordinator::settingsOpened, clipboardSyncer,
            &ClipboardSync::pause);
    connect(coordinator, &WindowCoordinator::settingsClosed, clipboardSyncer,
            &ClipboardSync::applySetting);
    SettingsStore::instance().watch(Keys::watchClipboard, clipboardSyncer,
                                    &ClipboardSync::settingChanged);
    clipboardSyncer->applySetting();
    pushChannel->connectToRpl();
}

void AppComposition::connectVideo()
{
    connect(trayIcon, &TrayIcon::captureVideoRequested, videoEntry, &VideoEntry::clickVideoCapture);
    connect(videoEntry, &VideoEntry::accountTabRequested, coordinator, [this](const QString& why) {
        coordinator->openSettingsOnTab(Settings::AccountTab, why);
    });
    trayIcon->setVideoCaptureEnabled(true);
}
