// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/uploadrules.h"

#include "core/appsettings.h"

UploadRules UploadRules::fromSettings()
{
    // The password stays empty because only the expiry, view limit and the ask-for-password choice
    // are stored.
    UploadRules rules;
    rules.expirySeconds = AppSettings::text(Keys::uploadExpiry);
    rules.maxViews = AppSettings::value(Keys::uploadMaxViews).toInt();
    rules.askPassword = AppSettings::value(Keys::uploadAskPassword).toBool();
    return rules;
}
