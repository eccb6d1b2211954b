// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/uploadconsent.h"

#include "core/appsettings.h"
#include "core/dialogs.h"
#include "core/uploadrules.h"

#include <QLocale>
#include <QUrl>

namespace {

// Empty until setDestinationLookup() installs a function.
UploadConsent::DestinationLookup& lookup()
{
    static UploadConsent::DestinationLookup installed;
    return installed;
}

QString customDestination(UploadConsent::Kind kind)
{
    // An empty std::function tests false, giving an empty name, which means the cloud.
    return lookup() ? lookup()(kind) : QString();
}

// "1 hour", "7 days": how long a link of seconds works.
QString duration(qint64 seconds)
{
    // Whole days when evenly divisible, otherwise whole hours, truncated but at least 1. For
    // example, 604800 gives "7 days" and 5400 gives "1 hour".
    if (seconds % 86400 == 0)
        return UploadConsent::tr("%n day(s)", nullptr, int(seconds / 86400));
    return UploadConsent::tr("%n hour(s)", nullptr, int(qMax<qint64>(1, seconds / 3600)));
}

// Who can open the upload's link, under the Sharing settings' rules.
QString cloudRules()
{
    const UploadRules rules = UploadRules::fromSettings();
    QStringList said;
    said << (rules.askPassword
                 ? UploadConsent::tr("Only those with its link and the password you will be "
                                     "asked for can open it.")
                 : UploadConsent::tr("Anyone with its link can open it."));
    // The setting is text; text that is not a number converts to 0 and adds no sentence.
    const qint64 expiry = rules.expirySeconds.toLongLong();
    if (expiry > 0)
        said << UploadConsent::tr("The link stops working after %1.").arg(duration(expiry));
    if (rules.maxViews > 0)
        said << UploadConsent::tr("It can be opened %n time(s).", nullptr, rules.maxViews);
    // The one to three sentences become a single paragraph.
    return said.join(QLatin1Char(' '));
}

} // namespace

void UploadConsent::setDestinationLookup(DestinationLookup installed)
{
    lookup() = std::move(installed);
}

QString UploadConsent::title(Kind kind)
{
    const QString custom = customDestination(kind);
    return custom.isEmpty() ? tr("Upload to Zorvane Cloud") : tr("Upload to %1").arg(custom);
}

QString UploadConsent::question(const QString& what, qint64 bytes, Kind kind)
{
    const QString custom = customDestination(kind);
    const QString size = QLocale().formattedDataSize(bytes);
    // A custom destination gets no link rules, only the warning that they don't apply there.
    if (!custom.isEmpty())
        return tr("Upload %1 (%2) to %3?").arg(what, size, custom) + QStringLiteral("\n\n") +
               tr("%1 decides who can open it: the link rules of the Sharing settings do not "
                  "apply there.")
                   .arg(custom);
    // For the cloud, the host of the configured API URL names the destination, and the Sharing
    // rules follow.
    const QString host = QUrl(AppSettings::text(Keys::apiUrl)).host();
    return tr("Upload %1 (%2) to %3?").arg(what, size, host) + QStringLiteral("\n\n") +
           cloudRules();
}

bool UploadConsent::granted(QWidget* parent, const QString& what, qint64 bytes, Kind kind)
{
    // With the setting off, no dialog is shown and the upload may go ahead.
    if (!AppSettings::value(Keys::askBeforeUpload).toBool())
        return true;
    bool dontAsk = false;
    const bool yes = Dialogs::question(parent, title(kind), question(what, bytes, kind),
                                       tr("Don't ask again"), &dontAsk) == QMessageBox::Yes;
    // A ticked "Don't ask again" counts only with Yes; answering No leaves the setting on.
    if (yes && dontAsk)
        AppSettings::setValue(Keys::askBeforeUpload, false);
    return yes;
}
