// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/appcomposition.h"

#include "app/aftercapture.h"
#include "app/desktopnotices.h"
#include "app/homewindowhost.h"
#include "app/instancechannel.h"
#include "app/languageswitcher.h"
#include "app/trayicon.h"
#include "app/windowcoordinator.h"
#include "capture/capturecontroller.h"
#include "capture/hotkeyservice.h"
#include "cli/capturejobserver.h"
#include "cloud/analytics.h"
#include "cloud/uploadlauncher.h"
#include "core/appsettings.h"
#include "core/networkcontext.h"
#include "core/settingsstore.h"
#include "core/uploadconsent.h"
#include "editor/editorrecovery.h"
#include "editor/pensettings.h"
#include "editor/screenshot.h"
#include "files/allfilesentry.h"
#include "files/historykeeper.h"
#include "files/lastfiles.h"
#include "platform/platform.h"
#include "recognition/textcapture.h"
#include "update/updateservice.h"
#include "video/videoentry.h"

#include <QSystemTrayIcon>
#include <QTimer>
#include <QUuid>

namespace {

// True for a new installation's first start.
bool ensureInstallationId()
{
    if (!AppSettings::text(Keys::uuid).isEmpty())
        return false;
    // A new installation: nothing leaves the machine without a question
    // unless the choice was made already.
    if (AppSettings::open()->contains(QLatin1String(Keys::askBeforeUpload.name))) {
        AppSettings::setValue(Keys::uuid, QUuid::createUuid().toString());
        return false;
    }
    SettingsStore::instance().setValues(
        {{Keys::uuid, QUuid::createUuid().toString()}, {Keys::askBeforeUpload, true}});
    return true;
}

} // namespace

template <typename Source> void AppComposition::connectAnalytics(Source* source)
{
    connect(source, &Source::analyticsEvent, analyticsSender,
            qOverload<QString>(&Analytics::requestAnalyticsView));
}

AppComposition::AppComposition(QObject* parent) : QObject(parent)
{
    Platform::choose();
    networkContext = new NetworkContext(this);
    languageSwitcher = new LanguageSwitcher(this);
    languageSwitcher->install();
    trayIcon = new TrayIcon(this);
    coordinator = new WindowCoordinator(this);
    hotkeyService = new HotkeyService(this);
    captureController = new CaptureController(coordinator, this);
    coordinator->setCapture(captureController);
    coordinator->setNetwork(networkContext->manager());
    uploadLauncher = new UploadLauncher(networkContext->manager(), this);
    UploadConsent::setDestinationLookup(&UploadLauncher::destinationName);
    uploadLauncher->setTrayIcon(trayIcon->systemTrayIcon());
    notices = new DesktopNotices(trayIcon, this);
    connect(uploadLauncher, &UploadLauncher::linkCopied, notices, &DesktopNotices::linkCopied);

    // Later starts of the program hand their command to this one.
    instanceChannel = new InstanceChannel(this);
    instanceChannel->listen();
    connect(instanceChannel, &InstanceChannel::commandReceived, captureController,
            [this](const QString& command) {
                if (command == QLatin1String("capture-region"))
                    captureController->clickCaptureRegion();
                else if (command == QLatin1String("show"))
                    showHomeWindow();
                else if (command.startsWith(QLatin1String("open ")))
                    openPath(command.mid(5));
            });
    jobServer = new CaptureJobServer(captureController, this);
    afterCapture =
        new AfterCapture([this](const QString& path) { historyKeeper->uploadKept(path); }, this);
    editorHost = new EditorHost(captureController, afterCapture, coordinator, this);

    allFilesEntry = new AllFilesEntry(networkContext->manager(), this);
    videoEntry = new VideoEntry(uploadLauncher, this);

    connectTray();
    connectCapture();
    connectSettings();
    connectAllFiles();
    connectVideo();
    // Command-line captures: the running copy answers the later starts that
    // handed them.
    jobServer->serve(editorHost, uploadLauncher, instanceChannel);
    connectHistory();
    connectText();
    connectRecovery();
    // Zorvane's own window where no tray icon shows, and on request.
    homeHost = new HomeWindowHost(trayIcon, coordinator, captureController, this);
    connect(networkContext, &NetworkContext::accessibilityChanged, trayIcon,
            &TrayIcon::networkSessionError);

    // The keys other programs hold are said from now on as they are found;
    // at the start in one notice, on the first start with the hint that
    // names the keys that work.
    hotkeyService->apply();
    const QString refused = hotkeyService->refusedNotice();
    if (ensureInstallationId())
        notices->firstStartHint(hotkeyService->regionHeld(), hotkeyService->fullScreenHeld(),
                                refused);
    else if (!refused.isEmpty())
        notices->say(refused);
    connect(hotkeyService, &HotkeyService::keysRefused, notices, &DesktopNotices::say);
    connectCloudSync();
    analyticsSender = new Analytics(networkContext->manager(), this);
    connectAnalytics(languageSwitcher);
    connectAnalytics(hotkeyService);
    connectAnalytics(captureController);
    connectAnalytics(coordinator);
    connectAnalytics(allFilesEntry);
    connectAnalytics(videoEntry);
    analyticsSender->start();

    updateService = new UpdateService(networkContext->manager(), this);
    connect(trayIcon, &TrayIcon::checkUpdatesRequested, updateService,
            &UpdateService::checkUpdates);
    connectAnalytics(updateService);
    trayIcon->setCheckUpdatesEnabled(true);
    updateService->start();
}

AppComposition::~AppComposition()
{
    delete homeHost;
    // Running uploads end (and rescue the editor's picture) while the
    // network they use is still there.
    delete uploadLauncher;
    delete allFilesEntry;
    // Recorders still uploading were told so above; the rest go now.
    delete videoEntry;
    // The editor stores its pen when it goes; without one the stored pen is
    // written back as read, brought into range.
    if (Screenshot* editor = editorHost->existing())
        delete editor;
    else
        PenSettings::load().store();
}

CaptureJobs* AppComposition::jobs() const
{
    return jobServer->jobs();
}

HistoryWriter* AppComposition::history() const
{
    return historyKeeper->writer();
}

void AppComposition::showHomeWindow(bool toFront)
{
    homeHost->show(toFront);
}

void AppComposition::connectTray()
{
    // The dialogs over the editor close before the click's capture starts.
    connect(trayIcon, &TrayIcon::clicked, coordinator, &WindowCoordinator::closeDialogsOverEditor);
    trayIcon->startCapturesOf(captureController);
    connect(trayIcon, &TrayIcon::sendAnyFileRequested, uploadLauncher,
            &UploadLauncher::sendAnyFile);
    connect(trayIcon, &TrayIcon::quitRequested, coordinator, &WindowCoordinator::requestQuit);
    connect(trayIcon, &TrayIcon::settingsRequested, coordinator, &WindowCoordinator::openSettings);
    trayIcon->setSettingsEnabled(true);
}

void AppComposition::connectRecovery()
{
    editorRecovery = new EditorRecovery(this);
    connect(editorRecovery, &EditorRecovery::editorNeeded, this, &AppComposition::editor);
    connect(editorRecovery, &EditorRecovery::notice, notices, &DesktopNotices::say);
    // Once the event loop runs, before any file given on the command line.
    QTimer::singleShot(0, editorRecovery, &EditorRecovery::recoverLeftovers);
    connect(videoEntry, &VideoEntry::notice, notices, &DesktopNotices::say);
    QTimer::singleShot(0, videoEntry, &VideoEntry::recoverLeftovers);
}

void AppComposition::connectSettings()
{
    // The hotkeys make way for the keys typed in the Settings window; a key
    // changed with the window closed is taken at once. A key another
    // program holds is said once at start (see the constructor) and once
    // each time the window closes; the window marks it too.
    coordinator->setHotkeys(hotkeyService);
    coordinator->setLanguage(languageSwitcher);
    hotkeyService->followSettings();
}

void AppComposition::connectCapture()
{
    hotkeyService->startCapturesOf(captureController);
    // What a scrolling capture that ended early has to say goes where a
    // failed capture's reason goes.
    connect(captureController, &CaptureController::captureNote, notices,
            &DesktopNotices::captureFailed);
    // A refused grab (the desktop portal said no) is said where the user
    // looks.
    connect(captureController, &CaptureController::captureFailed, notices,
            &DesktopNotices::captureFailed);
    connect(editorHost, &EditorHost::editorBuilt, this, &AppComposition::connectEditor);
    connect(editorHost, &EditorHost::workKept, notices, &DesktopNotices::workKept);
}

void AppComposition::connectEditor(Screenshot* editor)
{
    editorRecovery->attach(editor);
    historyKeeper->attachEditor(editor);
    connect(editor, &Screenshot::saved, notices, &DesktopNotices::saved);
    connect(editor, &Screenshot::quickSaved, notices, &DesktopNotices::quickSaved);
    connect(editor, &Screenshot::copyTextRequested, textCapture, &TextCapture::readPicture);
    connectAnalytics(editor);
}

void AppComposition::connectHistory()
{
    historyKeeper = new HistoryKeeper(
        uploadLauncher, [this] { return editor(); }, this);
    // Captures that went out without the editor are kept too; an upload's
    // record gets the link.
    connect(afterCapture, &AfterCapture::pictureLeft, historyKeeper, &HistoryKeeper::keep);
    connect(afterCapture, &AfterCapture::saved, notices, &DesktopNotices::quickSaved);
    connect(afterCapture, &AfterCapture::saveFailed, notices, &DesktopNotices::saveFailed);
    connect(trayIcon, &TrayIcon::historyRequested, historyKeeper, &HistoryKeeper::openWindow);
    connect(trayIcon, &TrayIcon::openClipboardRequested, this,
            [this] { editor()->pasteFromClipboard(); });
}

void AppComposition::connectText()
{
    textCapture = new TextCapture(this);
    textCapture->setCapture(captureController);
    connect(trayIcon, &TrayIcon::captureTextRequested, textCapture, &TextCapture::regionToText);
    connect(hotkeyService, &HotkeyService::textCaptureRequested, textCapture,
            &TextCapture::regionToText);
    connect(textCapture, &TextCapture::notification, trayIcon, &TrayIcon::showNotification);
    connect(trayIcon->systemTrayIcon(), &QSystemTrayIcon::messageClicked, textCapture,
            &TextCapture::openOfferedLink);
}
