// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/hotkeyservice.h"

#include "core/appsettings.h"
#include "capture/hotkeycombination.h"
#include "capture/qxtglobalshortcut.h"

#include <QKeySequence>

namespace {

QKeySequence storedSequence(const SettingKey& key)
{
    return HotkeyCombination::storedSequence(AppSettings::text(key));
}

} // namespace

HotkeyService::HotkeyService(QObject* parent) : QObject(parent) {}

HotkeyService::~HotkeyService()
{
    suspend();
}

void HotkeyService::apply()
{
    // The old grabs go before the new ones are taken: the same key must not
    // look taken by ourselves, and an old key must not stay live.
    suspend();
    regionShortcut = new QxtGlobalShortcut(storedSequence(Keys::regionCapture), this);
    regionShortcut->setObjectName(QStringLiteral("regionCapture"));
    connect(regionShortcut, &QxtGlobalShortcut::activated, this, &HotkeyService::shortcutActivated);

    fullScreenShortcut = new QxtGlobalShortcut(storedSequence(Keys::fullScreenCapture), this);
    fullScreenShortcut->setObjectName(QStringLiteral("fullScreenCapture"));
    connect(fullScreenShortcut, &QxtGlobalShortcut::activated, this,
            &HotkeyService::shortcutActivated);
    regionTaken = regionShortcut->isRegistered();
    fullScreenTaken = fullScreenShortcut->isRegistered();
    if (!regionTaken || !fullScreenTaken)
        emit keysRefused(refusedNotice());
}

QString HotkeyService::refusedNotice() const
{
    const auto keyName = [](const SettingKey& key) {
        return storedSequence(key).toString(QKeySequence::NativeText);
    };
    if (!regionTaken && !fullScreenTaken)
        return tr("The hotkeys %1 and %2 do not work: other programs use them. "
                  "Choose others in Settings, on the Hot Keys tab.")
            .arg(keyName(Keys::regionCapture), keyName(Keys::fullScreenCapture));
    if (!regionTaken || !fullScreenTaken)
        return tr("The hotkey %1 does not work: another program uses it. "
                  "Choose another one in Settings, on the Hot Keys tab.")
            .arg(keyName(regionTaken ? Keys::fullScreenCapture : Keys::regionCapture));
    return QString();
}

void HotkeyService::suspend()
{
    // Deleted now, not later: their destructors release the grabs, which the
    // next apply() or a hotkey field in the settings needs at once.
    delete regionShortcut;
    regionShortcut = nullptr;
    delete fullScreenShortcut;
    fullScreenShortcut = nullptr;
}

void HotkeyService::shortcutActivated(QxtGlobalShortcut* shortcut)
{
    if (shortcut->objectName() == QLatin1String("regionCapture")) {
        emit regionCaptureRequested();
        emit analyticsEvent(
            QStringLiteral("ec=CaptureAction&ea=shortcutActivated&el=regionCapture"));
    } else if (shortcut->objectName() == QLatin1String("fullScreenCapture")) {
        emit fullScreenCaptureRequested();
        emit analyticsEvent(
            QStringLiteral("ec=CaptureAction&ea=shortcutActivated&el=fullScreenCapture"));
    }
}
