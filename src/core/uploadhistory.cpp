// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/uploadhistory.h"
#include "core/jsontext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The oldest entries go beyond this many.
constexpr int maxEntries = 5000;

// These short JSON keys must match the ones fromJson() reads.
QJsonObject toJson(const UploadHistory::Entry& e)
{
    return {{"id", e.id},
            {"name", e.name},
            {"link", e.link},
            {"share", e.shareLink},
            {"delete", e.deleteLink},
            {"thumbnail", e.thumbnail},
            {"uploaded", e.uploaded},
            {"expires", e.expires},
            {"max_views", e.maxViews},
            {"protected", e.isProtected}};
}

// Absent fields give empty strings, 0 or false. Numbers go through QVariant so that a JSON double
// becomes an integer.
UploadHistory::Entry fromJson(const QJsonObject& o)
{
    UploadHistory::Entry e;
    e.id = o.value("id").toString();
    e.name = o.value("name").toString();
    e.link = o.value("link").toString();
    e.shareLink = o.value("share").toString();
    e.deleteLink = o.value("delete").toString();
    e.thumbnail = o.value("thumbnail").toString();
    e.uploaded = o.value("uploaded").toVariant().toLongLong();
    e.expires = o.value("expires").toVariant().toLongLong();
    e.maxViews = o.value("max_views").toVariant().toLongLong();
    e.isProtected = o.value("protected").toBool();
    return e;
}

} // namespace

QString UploadHistory::path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Zorvane/uploads.json");
}

QVector<UploadHistory::Entry> UploadHistory::load()
{
    QFile file(path());
    // A missing or unopenable file gives an empty history rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QVector<Entry> entries;
    for (const QJsonValue& v : JsonText::parse(file.readAll()).array()) {
        const Entry e = fromJson(v.toObject());
        // Entries without an id or a link are dropped on every load.
        if (!e.id.isEmpty() && !e.link.isEmpty())
            entries.append(e);
    }
    return entries;
}

bool UploadHistory::save(const QVector<Entry>& entries)
{
    // The folder is created first so QSaveFile can open its temporary file beside the target.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QJsonArray array;
    for (const Entry& e : entries)
        array.append(toJson(e));
    // QSaveFile writes a temporary file and replaces the history only on commit(). A failed write
    // leaves the old file in place.
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Owner-only permissions are set before any link is written.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(array).toJson(QJsonDocument::Compact));
    return file.commit();
}

bool UploadHistory::add(const Entry& entry)
{
    QVector<Entry> entries = load();
    // The new entry goes first to keep the list newest first. Beyond 5000 entries, the oldest at
    // the end are cut.
    entries.prepend(entry);
    if (entries.size() > maxEntries)
        entries.resize(maxEntries);
    return save(entries);
}

bool UploadHistory::remove(const QString& id)
{
    QVector<Entry> entries = load();
    const int before = entries.size();
    // Removes every entry with this id, not just the first.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.id == id; }),
                  entries.end());
    // When nothing matched, it returns true without rewriting the file.
    return entries.size() == before || save(entries);
}
