// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/uploadconsent.h"

#include "core/appsettings.h"
#include "core/dialogs.h"

#include <QLocale>
#include <QUrl>

bool UploadConsent::granted(QWidget* parent, const QString& what, qint64 bytes)
{
    if (!AppSettings::value(Keys::askBeforeUpload).toBool())
        return true;
    const QString host = QUrl(AppSettings::text(Keys::apiUrl)).host();
    const QString text =
        tr("Upload %1 (%2) to %3?").arg(what, QLocale().formattedDataSize(bytes), host) +
        QStringLiteral("\n\n") + tr("Anyone with its link can open it.");
    return Dialogs::message(parent, QMessageBox::Question, tr("Upload to Zorvane Cloud"), text,
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
