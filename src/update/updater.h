// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "update/updatemanifest.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

namespace Ui {
class Updater;
}

// One update check: asks the web site for the newest version, offers it,
// downloads it with a progress window, verifies and unpacks it into a
// private folder and hands over to the new program there, which copies
// itself over the installation. Created without parent; it deletes itself
// when the check ends.
class Updater : public QWidget {
    Q_OBJECT
public:
    // Starts the new program; true once it runs.
    using Launcher = std::function<bool(const QString& program, const QStringList& args)>;

    Updater(QNetworkAccessManager* network, bool silent, QWidget* parent = nullptr);
    ~Updater() override;

    // The folder that is updated; by default the running program's.
    void setInstallationDir(const QString& dir) { installDir = dir; }
    void setLauncher(Launcher start) { launcher = std::move(start); }

    void checkForUpdate();
    void downloadNewVersion();

    // The system name the web site publishes updates under.
    static QString systemName();

private slots:
    void httpDownloadFinished();
    void httpDownloadNewVersionProgress(qint64 read, qint64 total);
    void httpDownloadNewVersionFinished();
    void on_cancelButton_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showProgress();
    void receiveArchive();
    void install();
    // The user saw nothing of this check so far.
    bool unnoticed() const { return silent && !userAsked; }
    // An update that must not be installed: says why, or logs it.
    void refuse(const QString& reason);
    void fail(const QString& text);
    void showReadOnly();
    void end();
    // Stops the running request without a word.
    void dropReply();

    std::unique_ptr<Ui::Updater> ui; // the progress window's form, once it was shown
    QNetworkAccessManager* network;
    QPointer<QNetworkReply> reply;
    bool silent;
    bool userAsked = false;
    bool tooLarge = false;
    bool ended = false;
    UpdateManifest manifest;
    std::unique_ptr<QTemporaryFile> archive;
    QString folder;
    QString installDir;
    Launcher launcher;
};
