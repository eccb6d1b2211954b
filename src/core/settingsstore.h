// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settingskeys.h"

#include <QObject>
#include <initializer_list>
#include <utility>

// The program's settings, one object per process over the keys of
// settingskeys.h. Reads come back in the key's type, brought into its range
// or its choices; every write goes through here, and a write that changes
// what a read returns is announced by changed() with the key's name.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    static SettingsStore& instance();

    QVariant value(const SettingKey& key) const;
    QString text(const SettingKey& key) const { return value(key).toString(); }
    int number(const SettingKey& key) const { return value(key).toInt(); }
    bool isOn(const SettingKey& key) const { return value(key).toBool(); }

    // A number outside the key's range is stored brought into it.
    void setValue(const SettingKey& key, const QVariant& value);
    // Stores all values at once; the changed keys are announced afterwards,
    // so a receiver reads every one of them new.
    void setValues(std::initializer_list<std::pair<const SettingKey&, QVariant>> values);

    // Calls slot on receiver whenever key changes (until receiver goes).
    template <typename Receiver, typename Slot>
    QMetaObject::Connection watch(const SettingKey& key, Receiver* receiver, Slot slot)
    {
        const char* name = key.name;
        return connect(this, &SettingsStore::changed, receiver,
                       [receiver, slot, name](const QString& changedKey) {
                           if (changedKey == QLatin1String(name))
                               (receiver->*slot)();
                       });
    }

    // What value() makes of a stored value.
    static QVariant bounded(const SettingKey& key, QVariant stored);

signals:
    void changed(const QString& key);

private:
    SettingsStore() = default;
};
