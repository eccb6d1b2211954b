// SPDX-License-Identifier: GPL-3.0-or-later
#include "uploaders/uploaderlist.h"

#include "core/jsontext.h"

#include "core/settingsstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace {

// Each kind has its own setting, which holds the id of the chosen entry.
const SettingKey& keyOf(UploaderList::Kind kind)
{
    return kind == UploaderList::Kind::Images ? Keys::imageUploader : Keys::fileUploader;
}

} // namespace

// Entries with an empty id, or whose file no longer passes fromJson, are dropped without a message
// because error is nullptr. Stored text that is not an array gives an empty list.
QVector<UploaderList::Entry> UploaderList::load()
{
    QVector<Entry> entries;
    const QByteArray stored = SettingsStore::instance().text(Keys::customUploaders).toUtf8();
    for (const QJsonValue& v : JsonText::parse(stored).array()) {
        const QJsonObject o = v.toObject();
        const QString id = o.value(QLatin1String("id")).toString();
        // A stored uploader is read as strictly as an imported one.
        std::optional<UploaderFile> file =
            UploaderFile::fromJson(o.value(QLatin1String("file")).toObject(), nullptr);
        if (!id.isEmpty() && file)
            entries.append({id, *file});
    }
    return entries;
}

void UploaderList::save(const QVector<Entry>& entries)
{
    QJsonArray array;
    // Each source object is stored rather than the parsed fields, so the next load runs the same
    // checks again.
    for (const Entry& e : entries)
        array.append(QJsonObject{{"id", e.id}, {"file", e.file.source}});
    SettingsStore::instance().setValue(
        Keys::customUploaders,
        QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

QString UploaderList::import(const QString& path, QString* error)
{
    const std::optional<UploaderFile> file = UploaderFile::read(path, error);
    return file ? add(*file) : QString();
}

// Loads, appends and saves the whole list. A fresh UUID is used each time, so importing the same
// file twice gives two entries.
QString UploaderList::add(const UploaderFile& file)
{
    QVector<Entry> entries = load();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entries.append({id, file});
    save(entries);
    return id;
}

void UploaderList::remove(const QString& id)
{
    QVector<Entry> entries = load();
    QVector<Entry> kept;
    for (const Entry& e : qAsConst(entries))
        if (e.id != id)
            kept.append(e);
    save(kept);
    // Any kind whose choice named the removed id is cleared, so it does not keep pointing at a
    // missing entry.
    for (Kind kind : {Kind::Images, Kind::Files})
        if (SettingsStore::instance().text(keyOf(kind)) == id)
            setActive(kind, QString());
}

std::optional<UploaderFile> UploaderList::find(const QString& id)
{
    if (id.isEmpty())
        return std::nullopt;
    for (const Entry& e : load())
        if (e.id == id)
            return e.file;
    return std::nullopt;
}

QString UploaderList::active(Kind kind)
{
    const QString id = SettingsStore::instance().text(keyOf(kind));
    // A setting that points at a missing id reads as empty.
    return find(id) ? id : QString();
}

void UploaderList::setActive(Kind kind, const QString& id)
{
    SettingsStore::instance().setValue(keyOf(kind), id);
}

// Looks the chosen id up directly; an empty or missing id gives nullopt.
std::optional<UploaderFile> UploaderList::activeFile(Kind kind)
{
    return find(SettingsStore::instance().text(keyOf(kind)));
}
