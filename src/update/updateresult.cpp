// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/updateresult.h"

#include "core/appsettings.h"
#include "core/dialogs.h"

#include <QDesktopServices>

QString UpdateResult::sitePrefix(const QString& language)
{
    const QString code = language.toLower();
    return code == QLatin1String("ru") ? QString() : QLatin1Char('/') + code;
}

static QString siteBase()
{
    QString base = AppSettings::text(Keys::siteUrl);
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QUrl UpdateResult::whatsNewUrl()
{
    return QUrl(siteBase() + sitePrefix(AppSettings::text(Keys::language)) +
                QStringLiteral("/update/") + QCoreApplication::applicationVersion());
}

QUrl UpdateResult::downloadUrl()
{
    return QUrl(siteBase() + sitePrefix(AppSettings::text(Keys::language)) +
                QStringLiteral("/download/?fail_update"));
}

void UpdateResult::show(bool completed)
{
    if (completed) {
        const QString text = tr("Update completed.") + QStringLiteral(" <a href='") +
                             whatsNewUrl().toString() + QStringLiteral("'>") +
                             tr("See what's new!") + QStringLiteral("</a>");
        Dialogs::message(nullptr, QMessageBox::NoIcon, tr("Zorvane update completed"), text,
                         QMessageBox::Ok, Qt::RichText);
        return;
    }
    const auto answer = Dialogs::message(
        nullptr, QMessageBox::Question, tr("Zorvane update error!"),
        tr("Update failed. Update manually with the installer. Open site for download?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        QDesktopServices::openUrl(downloadUrl());
}
