// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/hotkeyservice.h"

#include "capture/capturecontroller.h"
#include "capture/hotkeycombination.h"
#include "capture/qxtglobalshortcut.h"
#include "core/appsettings.h"
#include "core/settingsstore.h"

#include <QKeySequence>
#include <QStringList>

namespace {

// Ties a command's setting key, the shortcut's object name that later identifies it, and the
// signal its activation emits.
struct Binding {
    const SettingKey& key;
    const char* name;
    void (HotkeyService::*request)();
};

// command must lie in 0 to CommandCount - 1, unchecked, and the table's order must follow the
// Command enum, since the index picks the entry.
const Binding& binding(int command)
{
    static const Binding bindings[] = {
        {Keys::regionCapture, "regionCapture", &HotkeyService::regionCaptureRequested},
        {Keys::fullScreenCapture, "fullScreenCapture", &HotkeyService::fullScreenCaptureRequested},
        {Keys::windowCapture, "windowCapture", &HotkeyService::windowCaptureRequested},
        {Keys::activeWindowCapture, "activeWindowCapture",
         &HotkeyService::activeWindowCaptureRequested},
        {Keys::lastRegionCapture, "lastRegionCapture", &HotkeyService::lastRegionCaptureRequested},
        {Keys::textCapture, "textCapture", &HotkeyService::textCaptureRequested},
        {Keys::scrollCapture, "scrollCapture", &HotkeyService::scrollCaptureRequested}};
    return bindings[command];
}

QKeySequence storedSequence(const SettingKey& key)
{
    return HotkeyCombination::storedSequence(AppSettings::text(key));
}

} // namespace

HotkeyService::HotkeyService(QObject* parent) : QObject(parent) {}

// Each of the seven keys calls keyChanged() when it changes, which re-applies only while the keys
// are held.
void HotkeyService::followSettings()
{
    SettingsStore& settings = SettingsStore::instance();
    for (const SettingKey* key :
         {&Keys::regionCapture, &Keys::fullScreenCapture, &Keys::windowCapture,
          &Keys::activeWindowCapture, &Keys::lastRegionCapture, &Keys::textCapture,
          &Keys::scrollCapture})
        settings.watch(*key, this, &HotkeyService::keyChanged);
}

// Six of the seven request signals are connected here; textCaptureRequested is left for others to
// connect.
void HotkeyService::startCapturesOf(CaptureController* capture)
{
    connect(this, &HotkeyService::regionCaptureRequested, capture,
            &CaptureController::clickCaptureRegion);
    connect(this, &HotkeyService::fullScreenCaptureRequested, capture,
            &CaptureController::clickCapture);
    connect(this, &HotkeyService::windowCaptureRequested, capture,
            &CaptureController::clickCaptureWindow);
    connect(this, &HotkeyService::activeWindowCaptureRequested, capture,
            &CaptureController::clickCaptureActiveWindow);
    connect(this, &HotkeyService::lastRegionCaptureRequested, capture,
            &CaptureController::clickCaptureLastRegion);
    connect(this, &HotkeyService::scrollCaptureRequested, capture,
            &CaptureController::clickCaptureScroll);
}

HotkeyService::~HotkeyService()
{
    // Gives the keys back to the system as the service goes.
    suspend();
}

void HotkeyService::apply()
{
    // The old grabs go before the new ones are taken: the same key must not
    // look taken by ourselves, and an old key must not stay live.
    suspend();
    // Said once per key: a key refused again as it was last time (the
    // settings closed without a change) has been told of already.
    bool newlyRefused = false;
    // Each command gets a new shortcut parented to this service, also for an empty key, so
    // isActive() turns true again after suspend().
    for (int command = 0; command < CommandCount; ++command) {
        const Binding& b = binding(command);
        const QKeySequence sequence = storedSequence(b.key);
        auto* shortcut = new QxtGlobalShortcut(sequence, this);
        shortcut->setObjectName(QLatin1String(b.name));
        connect(shortcut, &QxtGlobalShortcut::activated, this, &HotkeyService::shortcutActivated);
        shortcuts[command] = shortcut;
        // No key chosen: nothing to take, nothing refused.
        taken[command] = sequence.isEmpty() || shortcut->isRegistered();
        // A refusal counts as new on the first apply or when the key differs from the one last
        // tried: Ctrl+1 refused twice in a row is reported once, and a switch to a refused Ctrl+2
        // is reported again.
        if (!taken[command] && (!appliedOnce || sequence != tried[command]))
            newlyRefused = true;
        tried[command] = sequence;
    }
    appliedOnce = true;
    // The notice names every refused key, not only the new ones.
    if (newlyRefused)
        emit keysRefused(refusedNotice());
}

QString HotkeyService::refusedNotice() const
{
    QStringList refused;
    for (int command = 0; command < CommandCount; ++command)
        if (!taken[command])
            refused << storedSequence(binding(command).key).toString(QKeySequence::NativeText);
    // Three refused keys A, B and C read "A, B and C": all but the last joined with commas, the
    // last after "and".
    if (refused.size() > 1) {
        const QString last = refused.takeLast();
        return tr("The hotkeys %1 and %2 do not work: other programs use them. "
                  "Choose others in Settings, on the Hot Keys tab.")
            .arg(refused.join(QStringLiteral(", ")), last);
    }
    if (refused.size() == 1)
        return tr("The hotkey %1 does not work: another program uses it. "
                  "Choose another one in Settings, on the Hot Keys tab.")
            .arg(refused.first());
    return QString();
}

void HotkeyService::suspend()
{
    // Deleted now, not later: their destructors release the grabs, which the
    // next apply() or a hotkey field in the settings needs at once.
    for (QxtGlobalShortcut*& shortcut : shortcuts) {
        // Deleting a null pointer does nothing, so suspend() may run twice, as apply() after
        // suspend() does.
        delete shortcut;
        shortcut = nullptr;
    }
}

void HotkeyService::shortcutActivated(QxtGlobalShortcut* shortcut)
{
    for (int command = 0; command < CommandCount; ++command) {
        const Binding& b = binding(command);
        // The command is found by the object name apply() gave the shortcut; a shortcut with no
        // matching name does nothing.
        if (shortcut->objectName() != QLatin1String(b.name))
            continue;
        // Emits the request signal through the table's member pointer, then the analytics event
        // naming the command.
        emit(this->*b.request)();
        emit analyticsEvent(QStringLiteral("ec=CaptureAction&ea=shortcutActivated&el=%1")
                                .arg(QLatin1String(b.name)));
        return;
    }
}
