// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settingskeys.h"

#include <QSettings>
#include <memory>

// Opens the per-user settings store. The file holds the sign-in token, so it
// is created owner-only and kept so.
class AppSettings {
public:
    static std::unique_ptr<QSettings> open();

    static QVariant value(const SettingKey& key);
    static QString text(const SettingKey& key) { return value(key).toString(); }
    static void setValue(const SettingKey& key, const QVariant& value);

    // Signed in when "token" is neither empty nor "0".
    static bool isSignedIn();
    // Stores the signed-out state: token and user id "0", is_auth "0".
    static void clearLogin();

    // Tightens the file mode after a write (QSettings creates files 0644).
    static void restrictFile(const QSettings& settings);
};
