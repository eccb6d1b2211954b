// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>

// What one upload asks of its links: how long they work, how many views
// they give, and a password. By default the Sharing settings'; a password
// is never stored, only asked for.
struct UploadRules {
    QString expirySeconds = QStringLiteral("0"); // "0": always
    int maxViews = 0;                            // 0: no limit
    QString password;                            // empty: none
    // Ask for a password when the upload starts (the setting's choice).
    bool askPassword = false;

    static UploadRules fromSettings();
};

Q_DECLARE_METATYPE(UploadRules)
