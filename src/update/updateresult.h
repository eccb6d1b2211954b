// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// The message shown by a program restarted after an update.
class UpdateResult {
    Q_DECLARE_TR_FUNCTIONS(UpdateResult)
public:
    static void show(bool completed);
};

inline void showUpdateResult(bool completed)
{
    UpdateResult::show(completed);
}
