// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/capturehistory.h"

#include "core/jsontext.h"

#include "core/pngencoder.h"
#include "core/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// load() chops exactly this many characters off each listed file name to get the id back, so
// "<id>.json" loses five characters and leaves "<id>".
const QString recordSuffix = QStringLiteral(".json");

// Permissions are set on QSaveFile's temporary file before any byte is written, so the content is
// never readable by others; the target is replaced only on commit(), which also returns false if
// the earlier write failed.
bool writeOwnerOnly(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(bytes);
    return file.commit();
}

// Creates the folder with its parents, then makes it 0700; false from either step makes store()
// give up before writing anything.
bool makeFolder()
{
    const QString folder = CaptureHistory::folder();
    if (!QDir().mkpath(folder))
        return false;
    // Screenshots show whatever was on the screen: for their owner only.
    return QFile::setPermissions(folder,
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Missing keys fall back to defaults: an invalid time, a 0x0 size, no destinations and empty
// texts. The id comes from the file name, never from the JSON.
CaptureHistory::Record fromJson(const QString& id, const QJsonObject& o)
{
    CaptureHistory::Record r;
    r.id = id;
    r.time = QDateTime::fromString(o.value("time").toString(), Qt::ISODateWithMs);
    r.size = QSize(o.value("width").toInt(), o.value("height").toInt());
    for (const QJsonValue& v : o.value("went").toArray())
        r.destinations << v.toString();
    r.savedPath = o.value("saved_path").toString();
    r.link = o.value("link").toString();
    return r;
}

// saved_path and link are written only when set; fromJson reads an absent key back as an empty
// string, so both forms load the same. The id is not stored, since it is the file name.
QJsonObject toJson(const CaptureHistory::Record& r)
{
    QJsonObject o{{"time", r.time.toString(Qt::ISODateWithMs)},
                  {"width", r.size.width()},
                  {"height", r.size.height()},
                  {"went", QJsonArray::fromStringList(r.destinations)}};
    if (!r.savedPath.isEmpty())
        o.insert("saved_path", r.savedPath);
    if (!r.link.isEmpty())
        o.insert("link", r.link);
    return o;
}

bool validId(const QString& id)
{
    // Ids name files in the folder: nothing that could leave it.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{8}-[0-9]{9}(-[0-9]+)?$"));
    // Matches exactly what newId() produces: eight digits, a dash, nine digits and an optional
    // counter such as "-2"; the anchors keep out any other character.
    return pattern.match(id).hasMatch();
}

} // namespace

// All three paths are the folder, the id and a fixed suffix, so a record, its picture and its
// project share one name and are found and removed together.
QString CaptureHistory::Record::picturePath() const
{
    return folder() + QLatin1Char('/') + id + QStringLiteral(".png");
}

QString CaptureHistory::Record::recordPath() const
{
    return folder() + QLatin1Char('/') + id + recordSuffix;
}

QString CaptureHistory::Record::projectPath() const
{
    return folder() + QLatin1Char('/') + id + QStringLiteral(".zorvane");
}

QString CaptureHistory::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Zorvane/history");
}

// Lists only *.json files sorted by name and skips ids that fail validId; find() then drops
// records whose picture is missing or whose JSON is not an object.
QVector<CaptureHistory::Record> CaptureHistory::load()
{
    QVector<Record> records;
    const QStringList names =
        QDir(folder()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString id = name.chopped(recordSuffix.size());
        if (!validId(id))
            continue;
        const Record r = find(id);
        if (!r.id.isEmpty())
            records.append(r);
    }
    // Ids start with the time: newest first is the names backwards.
    std::reverse(records.begin(), records.end());
    return records;
}

// Every failure returns a default Record with an empty id: an invalid id, an unreadable record
// file, a missing picture or a document that is not an object. Callers test id.isEmpty().
CaptureHistory::Record CaptureHistory::find(const QString& id)
{
    if (!validId(id))
        return {};
    Record probe;
    probe.id = id;
    QFile file(probe.recordPath());
    if (!file.open(QIODevice::ReadOnly) || !QFileInfo::exists(probe.picturePath()))
        return {};
    // Only the first 64 KiB of the record file is read.
    const QJsonDocument json = JsonText::parse(file.read(64 * 1024));
    if (!json.isObject())
        return {};
    return fromJson(id, json.object());
}

// The stamp has millisecond resolution. When a record or picture with that id exists, the counter
// is added to the stamp, not to the previous id: a second capture in the same millisecond gets
// "stamp-2", a third "stamp-3".
QString CaptureHistory::newId()
{
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    QString id = stamp;
    Record probe;
    for (int n = 2;; ++n) {
        probe.id = id;
        if (!QFileInfo::exists(probe.recordPath()) && !QFileInfo::exists(probe.picturePath()))
            return id;
        id = stamp + QLatin1Char('-') + QString::number(n);
    }
}

QString CaptureHistory::add(const QImage& picture, const QString& destination,
                            const QString& savedPath, const QByteArray& project,
                            const QByteArray& png)
{
    // The limit comes from the historySize setting; the overload below takes it as an argument
    // instead.
    return add(SettingsStore::instance().number(Keys::historySize), picture, destination,
               savedPath, project, png);
}

QString CaptureHistory::add(int limit, const QImage& picture, const QString& destination,
                            const QString& savedPath, const QByteArray& project,
                            const QByteArray& png)
{
    // A null picture or a limit of 0 or less keeps nothing and returns an empty id; this is how
    // historySize 0 switches the history off.
    if (picture.isNull() || limit <= 0)
        return {};
    // Given PNG bytes are kept as they are; the picture is encoded here only when none were
    // passed.
    return keep(limit, png.isEmpty() ? PngEncoder().encode(picture) : png, picture.size(),
                destination, savedPath, project);
}

QString CaptureHistory::keep(int limit, const QByteArray& png, QSize size,
                             const QString& destination, const QString& savedPath,
                             const QByteArray& project)
{
    // Copied and then saved: one picture, one record.
    const QVector<Record> records = load();
    if (!records.isEmpty()) {
        Record newest = records.first();
        QFile file(newest.picturePath());
        // The size check rejects most different pictures without reading the file. Only
        // byte-identical PNG data counts as the same picture.
        if (file.size() == png.size() && file.open(QIODevice::ReadOnly) &&
            file.readAll() == png) {
            // The merged record keeps its id and time. A new savedPath replaces the old one, an
            // empty one leaves it. trim() is not run, because no record was added.
            newest.destinations << destination;
            if (!savedPath.isEmpty())
                newest.savedPath = savedPath;
            if (!project.isEmpty())
                writeOwnerOnly(newest.projectPath(), project);
            return write(newest) ? newest.id : QString();
        }
    }
    // A new record has no link yet, and store() assigns its id.
    Record record;
    record.time = QDateTime::currentDateTime();
    record.size = size;
    record.destinations << destination;
    record.savedPath = savedPath;
    return store(limit, record, png, project);
}

// The picture is written before the JSON record, and load() lists record files, so it never sees a
// record whose picture was not written. When the record cannot be written, the picture and project
// are removed again.
QString CaptureHistory::store(int limit, Record record, const QByteArray& png,
                              const QByteArray& project)
{
    if (!makeFolder())
        return {};
    record.id = newId();
    if (!writeOwnerOnly(record.picturePath(), png))
        return {};
    if (!project.isEmpty())
        writeOwnerOnly(record.projectPath(), project);
    if (!write(record)) {
        QFile::remove(record.picturePath());
        QFile::remove(record.projectPath());
        return {};
    }
    // Trimming runs after the new record is on disk, so the new record counts toward the limit:
    // with limit 3 and three older records, the oldest one goes.
    trim(limit);
    return record.id;
}

bool CaptureHistory::write(const Record& record)
{
    // Rewrites the whole record file from the Record, through the same owner-only save as the
    // picture.
    return writeOwnerOnly(record.recordPath(),
                          QJsonDocument(toJson(record)).toJson(QJsonDocument::Indented));
}

bool CaptureHistory::setLink(const QString& id, const QString& link)
{
    // Fails without writing when find() cannot load the record, for example because its picture is
    // gone.
    Record record = find(id);
    if (record.id.isEmpty())
        return false;
    record.link = link;
    return write(record);
}

bool CaptureHistory::addDestination(const QString& id, const QString& destination)
{
    Record record = find(id);
    if (record.id.isEmpty())
        return false;
    record.destinations << destination;
    return write(record);
}

bool CaptureHistory::remove(const QString& id)
{
    if (!validId(id))
        return false;
    Record record;
    record.id = id;
    // The results for the project and the picture are ignored; the return value reports only
    // whether the record file was removed.
    QFile::remove(record.projectPath());
    QFile::remove(record.picturePath());
    return QFile::remove(record.recordPath());
}

void CaptureHistory::trim(int keep)
{
    const QVector<Record> records = load();
    // load() is newest first, so each index from keep onward is an older record. A negative keep
    // is raised to 0 and removes every record.
    for (int i = std::max(keep, 0); i < records.size(); ++i)
        remove(records.at(i).id);
}
