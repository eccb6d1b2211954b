// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class LastFiles;
class QNetworkAccessManager;

// The tray's "&All my files / My account": a signed-in user gets the files
// window (built once, reloaded when asked again); a signed-out user is sent
// to the account tab of the settings window.
class AllFilesEntry : public QObject {
    Q_OBJECT
public:
    // The window's requests go through network (not owned).
    explicit AllFilesEntry(QNetworkAccessManager* network, QObject* parent = nullptr);
    ~AllFilesEntry() override;

    LastFiles* window() const { return lastFilesWindow; }

public slots:
    void openAllFiles();
    void lastFilesCloseWindow();

signals:
    // A signed-out user asked for the files: the settings window should
    // open on its account tab, saying why.
    void accountTabRequested(const QString& why);
    // A signed-in user opens the files: an open settings window goes first.
    void settingsCloseRequested();
    // The files window was built (it lives until it is closed).
    void windowCreated(LastFiles* window);
    void analyticsEvent(const QString& params);

private:
    QNetworkAccessManager* network;
    QPointer<LastFiles> lastFilesWindow;
};
