// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QObject>
#include <array>

class CaptureController;
class QxtGlobalShortcut;

// The capture hotkeys of the desktop (region, full screen, window, active
// window, last region, text of a region), read from the settings. apply() takes the keys as
// they are set now, releasing the old ones first; suspend() gives them back
// to the system (while the user types new keys) until resume(). A key
// changed in the settings meanwhile is taken by keyChanged() while the keys
// are held, by resume() otherwise.
class HotkeyService : public QObject {
    Q_OBJECT
public:
    enum Command {
        Region,
        FullScreen,
        Window,
        ActiveWindow,
        LastRegion,
        Text,
        Scroll,
        CommandCount
    };

    explicit HotkeyService(QObject* parent = nullptr);
    ~HotkeyService() override;

    void apply();
    void suspend();
    void resume() { apply(); }
    void keyChanged()
    {
        if (isActive())
            apply();
    }
    bool isActive() const { return shortcuts[Region] != nullptr; }

    // Whether the last apply() could take each key; a refused key (another
    // program holds it) stays stored and is tried again by the next apply().
    bool held(Command command) const { return taken[command]; }
    bool regionHeld() const { return taken[Region]; }
    bool fullScreenHeld() const { return taken[FullScreen]; }
    // The user's word on the keys the last apply() could not take, naming
    // them and where to choose others; empty when all were taken.
    QString refusedNotice() const;

    QxtGlobalShortcut* shortcut(Command command) const { return shortcuts[command]; }
    QxtGlobalShortcut* region() const { return shortcuts[Region]; }
    QxtGlobalShortcut* fullScreen() const { return shortcuts[FullScreen]; }

    // Creates the shortcut objects from the settings.
    void setupGlobalShortcuts() { apply(); }
    // A key changed in the settings is taken at once.
    void followSettings();
    // The capture keys start the controller's captures.
    void startCapturesOf(CaptureController* capture);

public slots:
    void shortcutActivated(QxtGlobalShortcut* shortcut);

signals:
    void regionCaptureRequested();
    void fullScreenCaptureRequested();
    void windowCaptureRequested();
    void activeWindowCaptureRequested();
    void lastRegionCaptureRequested();
    // A region whose text goes to the clipboard.
    void textCaptureRequested();
    // A window or region scrolled and joined into one picture.
    void scrollCaptureRequested();
    void analyticsEvent(const QString& params);
    // apply() found a key held by another program, a key other than the
    // one the previous apply() tried for its command: refusedNotice().
    void keysRefused(const QString& notice);

private:
    std::array<QxtGlobalShortcut*, CommandCount> shortcuts{};
    std::array<bool, CommandCount> taken{{true, true, true, true, true, true, true}};
    // The keys the last apply() tried.
    std::array<QKeySequence, CommandCount> tried{};
    bool appliedOnce = false;
};
