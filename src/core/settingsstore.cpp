// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settingsstore.h"

#include "core/appsettings.h"

#include <QStringList>
#include <QVector>
#include <algorithm>

// Function-local static, built on the first call and kept for the process; the private constructor
// leaves this as the only instance.
SettingsStore& SettingsStore::instance()
{
    static SettingsStore store;
    return store;
}

// The range check comes first, so a ranged key is never tested against choices. For example, with
// a range of 1..10, "25" reads as 10. A value missing from the '|'-separated choices falls back to
// the default.
QVariant SettingsStore::bounded(const SettingKey& key, QVariant stored)
{
    // The toolkit's usual conversions: "1" reads as true, "abc" as 0.
    stored.convert(key.type);
    if (key.hasRange())
        return qBound(key.minimum, stored.toInt(), key.maximum);
    if (key.choices &&
        !QString::fromLatin1(key.choices).split(QLatin1Char('|')).contains(stored.toString()))
        return key.defaultValue();
    return stored;
}

QVariant SettingsStore::value(const SettingKey& key) const
{
    // An absent setting reads as the key's default, which still passes through bounded().
    return bounded(key, AppSettings::open()->value(QLatin1String(key.name), key.defaultValue()));
}

void SettingsStore::setValue(const SettingKey& key, const QVariant& value)
{
    setValues({{key, value}});
}

void SettingsStore::setValues(std::initializer_list<std::pair<const SettingKey&, QVariant>> values)
{
    struct Before {
        const SettingKey* key;
        QVariant value;
    };
    // Holds each key's bounded value before its first write in this call. When a key appears
    // twice, only its first old value is kept, and the later value is the one stored.
    QVector<Before> before;
    QStringList changedKeys;
    {
        // The inner block ends the writer's life before any changed() is emitted.
        auto s = AppSettings::openForWriting();
        for (const auto& [key, value] : values) {
            const QString name = QLatin1String(key.name);
            const bool seen = std::any_of(before.cbegin(), before.cend(),
                                          [&](const Before& b) { return b.key->is(name); });
            if (!seen)
                before.append({&key, bounded(key, s->value(name, key.defaultValue()))});
            // Numbers are stored in range; anything else as given, so the
            // file keeps the writer's form ("showLoupe" as 1 or as true).
            s->setValue(name, key.hasRange() ? bounded(key, value) : value);
        }
        s->sync();
        AppSettings::restrictFile(*s);
        for (const Before& b : before) {
            const QString name = QLatin1String(b.key->name);
            // Only a difference in the bounded read counts. Writing 15 to a 1..10 key that already
            // reads 10 stores 10 and is not announced; nor is writing 1 over true.
            if (bounded(*b.key, s->value(name, b.key->defaultValue())) != b.value)
                changedKeys.append(name);
        }
    }
    // Emitted only after every value is stored, so a receiver reading any of these keys sees its
    // new value.
    for (const QString& name : changedKeys)
        emit changed(name);
}
