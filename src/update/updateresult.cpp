// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/updateresult.h"

#include "api/cloudpages.h"
#include "core/dialogs.h"

#include <QDesktopServices>

// A completed update gets rich text so the link to the what's-new page can be clicked. A failed
// one asks whether to open the download page, and opens it on Yes.
void UpdateResult::show(bool completed)
{
    if (completed) {
        const QString text = tr("Update completed.") + QStringLiteral(" <a href='") +
                             CloudPages::whatsNewUrl().toString() + QStringLiteral("'>") +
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
        QDesktopServices::openUrl(CloudPages::downloadUrl());
}
