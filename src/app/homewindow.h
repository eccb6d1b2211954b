// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QMenu;

// Zorvane's own small window for desktops where the tray icon cannot be seen
// or its menu cannot be opened: the tray menu's entries as buttons (the same
// actions, so they do and say the same), with the entries' groups kept.
// Closing it hides it where the tray icon is shown; elsewhere it is the
// program's only way in, and closing it asks whether to quit.
class HomeWindow : public QWidget {
    Q_OBJECT
public:
    // menu: the tray menu whose entries the window shows, except skipped.
    explicit HomeWindow(QMenu* menu, QAction* skipped = nullptr, QWidget* parent = nullptr);

    // Shows the window, or brings it to the front.
    void present();
    // Shows it without the keyboard, below the windows already shown.
    void showBehind();

signals:
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};
