// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>

// The message shown by a program restarted after an update.
class UpdateResult {
    Q_DECLARE_TR_FUNCTIONS(UpdateResult)
public:
    // Web site path prefix for a language code: "" for ru, "/" + code else.
    static QString sitePrefix(const QString& language);
    static QUrl whatsNewUrl();
    static QUrl downloadUrl();
    static void show(bool completed);
};

inline void showUpdateResult(bool completed)
{
    UpdateResult::show(completed);
}
