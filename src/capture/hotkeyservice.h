// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QxtGlobalShortcut;

// The two capture hotkeys of the desktop, read from the settings. apply()
// takes the keys as they are set now, releasing the old ones first;
// suspend() gives them back to the system (while the user types new keys)
// until resume(). A key changed in the settings meanwhile is taken by
// keyChanged() while the keys are held, by resume() otherwise.
class HotkeyService : public QObject {
    Q_OBJECT
public:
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
    bool isActive() const { return regionShortcut || fullScreenShortcut; }

    // Whether the last apply() could take each key; a refused key (another
    // program holds it) stays stored and is tried again by the next apply().
    bool regionHeld() const { return regionTaken; }
    bool fullScreenHeld() const { return fullScreenTaken; }
    // The user's word on the keys the last apply() could not take, naming
    // them and where to choose others; empty when both were taken.
    QString refusedNotice() const;

    QxtGlobalShortcut* region() const { return regionShortcut; }
    QxtGlobalShortcut* fullScreen() const { return fullScreenShortcut; }

    // Creates both shortcut objects from the settings.
    void setupGlobalShortcuts() { apply(); }

public slots:
    void shortcutActivated(QxtGlobalShortcut* shortcut);

signals:
    void regionCaptureRequested();
    void fullScreenCaptureRequested();
    void analyticsEvent(const QString& params);
    // apply() found a key held by another program: refusedNotice().
    void keysRefused(const QString& notice);

private:
    QxtGlobalShortcut* regionShortcut = nullptr;
    QxtGlobalShortcut* fullScreenShortcut = nullptr;
    bool regionTaken = true;
    bool fullScreenTaken = true;
};
