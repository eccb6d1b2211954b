// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QString>
#include <QVariantMap>

// The top-level entries of a com.canonical.dbusmenu layout (the answer to
// GetLayout), as a tray host reads a StatusNotifierItem's menu.
namespace DbusMenuLayout {

struct Entry {
    int id = 0;
    QString label; // without the access key marks ("_", the toolkit's "&")
    bool visible = true;
};

inline QList<Entry> topEntries(const QDBusArgument& layout)
{
    QList<Entry> entries;
    int id = 0;
    QVariantMap props;
    layout.beginStructure();
    layout >> id >> props;
    layout.beginArray();
    while (!layout.atEnd()) {
        QDBusVariant child;
        layout >> child;
        const QDBusArgument childArg = child.variant().value<QDBusArgument>();
        Entry entry;
        QVariantMap childProps;
        childArg.beginStructure();
        childArg >> entry.id >> childProps;
        childArg.endStructure();
        entry.visible = childProps.value(QStringLiteral("visible"), true).toBool();
        entry.label = childProps.value(QStringLiteral("label")).toString();
        entry.label.remove(QLatin1Char('_'));
        entry.label.remove(QLatin1Char('&'));
        entries.append(entry);
    }
    layout.endArray();
    layout.endStructure();
    return entries;
}

} // namespace DbusMenuLayout
