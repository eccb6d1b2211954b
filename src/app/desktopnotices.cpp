// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktopnotices.h"

#include "app/trayicon.h"
#include "core/clipboardtext.h"
#include "core/dialogs.h"
#include "core/settingsstore.h"
#include "core/weblink.h"
#include "platform/desktopnotifications.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

DesktopNotices::DesktopNotices(TrayIcon* tray, QObject* parent)
    : QObject(parent), notifications(new DesktopNotifications(this)), tray(tray)
{
    connect(notifications, &DesktopNotifications::unavailable, tray, &TrayIcon::showNotification);
}

void DesktopNotices::linkCopied(const QString& link)
{
    // Only the desktop's notice: the upload box and its balloon say it on
    // their own otherwise.
    if (!SettingsStore::instance().isOn(Keys::desktopNotifications))
        return;
    // The link comes from an upload's answer: only a web link is offered
    // to the browser, as for a link read from a picture.
    QVector<DesktopNotifications::Action> actions;
    const QUrl url = WebLink::parse(link);
    if (url.isValid())
        actions.append(
            {QStringLiteral("open"), tr("Open"), [url] { QDesktopServices::openUrl(url); }});
    actions.append(
        {QStringLiteral("copy"), tr("Copy again"), [link] { ClipboardText::set(link); }});
    notifications->show(tr("Link copied"), link, actions);
}

void DesktopNotices::saved(const QString& path)
{
    if (!SettingsStore::instance().isOn(Keys::desktopNotifications))
        return;
    const QString folder = QFileInfo(path).absolutePath();
    notifications->show(tr("Saved to %1").arg(QDir::toNativeSeparators(path)), QString(),
                        {{QStringLiteral("folder"), tr("Open folder"),
                          [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }}});
}

void DesktopNotices::quickSaved(const QString& path)
{
    if (SettingsStore::instance().isOn(Keys::desktopNotifications))
        return saved(path);
    tray->showNotification(tr("Saved to %1").arg(QDir::toNativeSeparators(path)));
}

void DesktopNotices::saveFailed(const QString& reason)
{
    say(reason);
}

void DesktopNotices::say(const QString& text)
{
    notifications->show(text, QString());
}

void DesktopNotices::captureFailed(const QString& reason)
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tray->showNotification(reason);
    else
        QTimer::singleShot(0, this, [reason] {
            Dialogs::message(nullptr, QMessageBox::Warning, QString(), reason);
        });
}

void DesktopNotices::workKept()
{
    say(tr("The picture you were editing was kept in the history."));
}

void DesktopNotices::firstStartHint(bool regionWorks, bool fullScreenWorks, const QString& refused,
                                    bool trayShown)
{
    SettingsStore& settings = SettingsStore::instance();
    const auto key = [&settings](const SettingKey& k) {
        return QKeySequence(settings.text(k)).toString(QKeySequence::NativeText);
    };
    QString hint;
    if (!trayShown) {
        // No tray here (a stock GNOME): the window that opened has every
        // capture, and keys are the desktop's to bind.
        hint = tr("Zorvane's window has every capture: this desktop shows no tray icons.");
        if (regionWorks && fullScreenWorks)
            hint += QLatin1Char(' ') + tr("Press %1 to capture a region, %2 for the whole screen.")
                                           .arg(key(Keys::regionCapture),
                                                key(Keys::fullScreenCapture));
        else if (regionWorks)
            hint += QLatin1Char(' ') +
                    tr("Press %1 to capture a region.").arg(key(Keys::regionCapture));
        else if (fullScreenWorks)
            hint += QLatin1Char(' ') +
                    tr("Press %1 for the whole screen.").arg(key(Keys::fullScreenCapture));
        else
            hint += QLatin1Char(' ') +
                    tr("To capture with keys, set them up in Settings, on the Hot Keys tab.");
    } else if (regionWorks && fullScreenWorks)
        hint = tr("Zorvane is in the tray. Press %1 to capture a region, %2 for the whole "
                  "screen, or click the tray icon.")
                   .arg(key(Keys::regionCapture), key(Keys::fullScreenCapture));
    else if (regionWorks)
        hint = tr("Zorvane is in the tray. Press %1 or click the tray icon to capture a region.")
                   .arg(key(Keys::regionCapture));
    else if (fullScreenWorks)
        hint = tr("Zorvane is in the tray. Click the tray icon to capture a region, or press %1 "
                  "for the whole screen.")
                   .arg(key(Keys::fullScreenCapture));
    else
        hint = tr("Zorvane is in the tray. Click the tray icon to capture a region.");
    // One notice: a second one at once would take the first one's place.
    // Through the desktop's notification service whatever the setting
    // says, where one runs: the tray's balloon draws its text in this
    // process, and the text stack it loads (fonts, shaping) would stay
    // resident in a program that otherwise draws nothing until it is used.
    if (!firstStart) {
        firstStart = new DesktopNotifications(this);
        firstStart->setFollowsSetting(false);
        connect(firstStart, &DesktopNotifications::unavailable, tray,
                &TrayIcon::showNotification);
    }
    firstStart->show(refused.isEmpty() ? hint : hint + QLatin1Char(' ') + refused, QString());
}
