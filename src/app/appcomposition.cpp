// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/appcomposition.h"

#include "app/aftercapture.h"
#include "app/desktopnotices.h"
#include "app/homewindow.h"
#include "app/instancechannel.h"
#include "app/languageswitcher.h"
#include "app/trayicon.h"
#include "app/windowcoordinator.h"
#include "capture/capturecontroller.h"
#include "capture/hotkeyservice.h"
#include "cli/capturejobs.h"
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
#include "files/lastfiles.h"
#include "platform/platform.h"
#include "recognition/textcapture.h"
#include "settings/settings.h"
#include "sync/clipboardsync.h"
#include "sync/pushchannel.h"
#include "update/updateservice.h"
#include "video/videoentry.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUuid>
#include <memory>
#include <utility>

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
    captureJobs = new CaptureJobs(captureController, this);
    afterCapture = new AfterCapture(
        [this](const QString& path) {
            uploadKept(path, nullptr, std::exchange(pendingUploadRecord, {}));
        },
        this);
    editorHost = new EditorHost(captureController, afterCapture, coordinator, this);

    allFilesEntry = new AllFilesEntry(networkContext->manager(), this);
    videoEntry = new VideoEntry(uploadLauncher, this);

    connectTray();
    connectCapture();
    connectSettings();
    connectAllFiles();
    connectVideo();
    connectJobs();
    connectHistory();
    connectText();
    connectRecovery();
    connectHomeWindow();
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
    delete homeWindow;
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

void AppComposition::connectTray()
{
    // The dialogs over the editor close before the click's capture starts.
    connect(trayIcon, &TrayIcon::clicked, coordinator, &WindowCoordinator::closeDialogsOverEditor);
    connect(trayIcon, &TrayIcon::clicked, captureController,
            &CaptureController::clickCaptureRegion);
    connect(trayIcon, &TrayIcon::captureRegionRequested, captureController,
            &CaptureController::clickCaptureRegion);
    connect(trayIcon, &TrayIcon::captureFullScreenRequested, captureController,
            &CaptureController::clickCapture);
    connect(trayIcon, &TrayIcon::captureWindowRequested, captureController,
            &CaptureController::clickCaptureWindow);
    connect(trayIcon, &TrayIcon::captureLastRegionRequested, captureController,
            &CaptureController::clickCaptureLastRegion);
    connect(trayIcon, &TrayIcon::captureScrollRequested, captureController,
            &CaptureController::clickCaptureScroll);
    connect(trayIcon, &TrayIcon::captureAfterRequested, captureController,
            &CaptureController::captureAfter);
    connect(trayIcon, &TrayIcon::cancelDelayRequested, captureController,
            &CaptureController::cancelDelay);
    connect(captureController, &CaptureController::countdown, trayIcon, &TrayIcon::showCountdown);
    connect(trayIcon, &TrayIcon::openImageRequested, captureController,
            qOverload<>(&CaptureController::openFile));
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
    // The global hotkeys are released while the window is open, so the keys
    // typed for new ones reach it, and taken again from the settings when it
    // closes: once per window, however many keys were typed.
    connect(coordinator, &WindowCoordinator::settingsOpened, this, [this](Settings* window) {
        for (int command = 0; command < HotkeyService::CommandCount; ++command)
            window->setHotkeyActive(command, hotkeyService->held(HotkeyService::Command(command)));
        hotkeyService->suspend();
        connect(window, &Settings::changeLang, languageSwitcher, &LanguageSwitcher::changeLang);
    });
    connect(coordinator, &WindowCoordinator::settingsClosed, hotkeyService, &HotkeyService::resume);
    // A key changed with the window closed is taken at once.
    SettingsStore& settings = SettingsStore::instance();
    for (const SettingKey* key :
         {&Keys::regionCapture, &Keys::fullScreenCapture, &Keys::windowCapture,
          &Keys::activeWindowCapture, &Keys::lastRegionCapture, &Keys::textCapture,
          &Keys::scrollCapture})
        settings.watch(*key, hotkeyService, &HotkeyService::keyChanged);
    // A key another program holds is said once at start (see the
    // constructor) and once each time the window closes; the window marks
    // it too.
}

void AppComposition::connectCapture()
{
    connect(hotkeyService, &HotkeyService::regionCaptureRequested, captureController,
            &CaptureController::clickCaptureRegion);
    connect(hotkeyService, &HotkeyService::fullScreenCaptureRequested, captureController,
            &CaptureController::clickCapture);
    connect(hotkeyService, &HotkeyService::windowCaptureRequested, captureController,
            &CaptureController::clickCaptureWindow);
    connect(hotkeyService, &HotkeyService::activeWindowCaptureRequested, captureController,
            &CaptureController::clickCaptureActiveWindow);
    connect(hotkeyService, &HotkeyService::lastRegionCaptureRequested, captureController,
            &CaptureController::clickCaptureLastRegion);
    connect(hotkeyService, &HotkeyService::scrollCaptureRequested, captureController,
            &CaptureController::clickCaptureScroll);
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
    connectEditorHistory(editor);
    connect(editor, &Screenshot::saved, notices, &DesktopNotices::saved);
    connect(editor, &Screenshot::quickSaved, notices, &DesktopNotices::quickSaved);
    connect(editor, &Screenshot::copyTextRequested, textCapture, &TextCapture::readPicture);
    connectAnalytics(editor);
}
