// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settingsstore.h"

#include <QSettings>
#include <memory>

// The per-user settings file and shorthands for the settings object. The
// file holds the sign-in token, so it is created owner-only and kept so.
class AppSettings {
public:
    // For reading: a missing file stays missing.
    static std::unique_ptr<QSettings> open();
    // For writing: the file (and its folder) is made owner-only first.
    static std::unique_ptr<QSettings> openForWriting();

    // The same as SettingsStore's: writes are announced by its changed().
    static QVariant value(const SettingKey& key) { return SettingsStore::instance().value(key); }
    static QString text(const SettingKey& key) { return value(key).toString(); }
    static void setValue(const SettingKey& key, const QVariant& value)
    {
        SettingsStore::instance().setValue(key, value);
    }

    // Signed in when "token" is neither empty nor "0".
    static bool isSignedIn();
    // Stores the signed-out state: token and user id "0", is_auth "0".
    static void clearLogin();

    // Tightens the file mode after a write (QSettings creates files 0644).
    static void restrictFile(const QSettings& settings);
};
