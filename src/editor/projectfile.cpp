// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/projectfile.h"

#include "core/jsontext.h"

#include "core/pngencoder.h"
#include "editor/editordocument.h"
#include "editor/shapes/annotationshape.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <algorithm>
#include <array>
#include <utility>

#include <unistd.h>

namespace {

// Both names are fixed: decode reads the entries by them and accepts a project only when its
// images list is exactly [imageName].
const QString jsonName = QStringLiteral("project.json");
const QString imageName = QStringLiteral("images/0.png");
// What a reader takes at most, whatever the archive claims: a small file
// can unpack to a picture, strokes or text that would take gigabytes. The
// description's size bounds what parsing it may take; the picture, the
// points and the text are counted before anything is made of them.
constexpr qint64 jsonLimit = 16 * 1024 * 1024;
// Together with jsonLimit this also bounds the whole file: read refuses a file larger than
// imageLimit plus jsonLimit before reading it.
constexpr qint64 imageLimit = 512 * 1024 * 1024;
// sideLimit caps each side, pixelLimit caps width times height, and coordinateLimit bounds every
// number that numbers() accepts.
constexpr int sideLimit = 32768;
constexpr qint64 pixelLimit = 200 * 1000 * 1000;
constexpr int coordinateLimit = 1 << 20;
// pointLimit bounds the path points of all annotations together in decode and of one record in
// fromJson; totalTextLimit bounds the characters of all texts together.
constexpr int pointLimit = 1 << 20;
constexpr qint64 totalTextLimit = 1024 * 1024;

// The pixels this machine can hold a few copies of (the picture, what the
// screen shows and an export), at most pixelLimit.
qint64 pixelsWithinMemory()
{
    // Physical memory in bytes is divided by 16: 8 GiB gives 536,870,912, so pixelLimit wins,
    // while 1 GiB gives 67,108,864 pixels. When sysconf cannot tell, only pixelLimit applies.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return pixelLimit;
    return std::min(pixelLimit, qint64(pages) * pageSize / (4 * 4));
}

// A free function cannot use QObject::tr, so texts are translated here under the ProjectFile
// context.
QString tr(const char* text)
{
    return QCoreApplication::translate("ProjectFile", text);
}

// The kinds a project holds, by name: the names, not the codes, are the file
// format.
const std::array<std::pair<const char*, int>, 9>& kindNames()
{
    static const DrawObject codes;
    // Each name maps to one code; kindName and kindCode scan this table in order, giving nullptr
    // or -1 when nothing matches.
    static const std::array<std::pair<const char*, int>, 9> names{{
        {"line", codes.KindLine},
        {"arrow", codes.KindArrow},
        {"rectangle", codes.KindSquare},
        {"ellipse", codes.KindEllipse},
        {"text", codes.KindText},
        {"pixelate", codes.KindPixelate},
        {"pen", codes.KindPen},
        {"highlighter", codes.KindHighlighter},
        {"step", codes.KindStep},
    }};
    return names;
}

const char* kindName(int kind)
{
    for (const auto& entry : kindNames()) {
        if (entry.second == kind)
            return entry.first;
    }
    return nullptr;
}

int kindCode(const QString& name)
{
    for (const auto& entry : kindNames()) {
        if (name == QLatin1String(entry.first))
            return entry.second;
    }
    return -1;
}

QJsonArray rectArray(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QJsonObject toJson(const DrawObject& r)
{
    QJsonArray path;
    for (const QPoint& p : r.path)
        path.append(QJsonArray{p.x(), p.y()});
    // Only records with a named kind reach here, because snapshot filters them, so kindName is not
    // null; the colour keeps its alpha as #AARRGGBB.
    QJsonObject o{{"kind", QLatin1String(kindName(r.kind))},
                  {"color", r.color.name(QColor::HexArgb)},
                  {"size", r.size},
                  {"points", QJsonArray{r.x1, r.y1, r.x2, r.y2}},
                  {"box", QJsonArray{r.left, r.top, r.right, r.bottom, r.width, r.height}},
                  {"filled", r.filled},
                  {"opacity", double(r.opacity)},
                  {"antialiased", r.antialiased},
                  {"round_cap", r.roundCap},
                  {"text_style", r.textStyle}};
    // Empty text, a null clip and an empty path are left out; fromJson then reads an empty text
    // and an empty path, and leaves clip as the record's default.
    if (!r.text.isEmpty())
        o.insert("text", r.text);
    if (!r.clip.isNull())
        o.insert("clip", rectArray(r.clip));
    if (!path.isEmpty())
        o.insert("path", path);
    return o;
}

// Reads n whole numbers within the coordinate limit.
bool numbers(const QJsonValue& value, int n, int* out)
{
    const QJsonArray array = value.toArray();
    if (array.size() != n)
        return false;
    for (int i = 0; i < n; ++i) {
        const QJsonValue v = array.at(i);
        // A missing or non-numeric entry falls back to 1e300 and fails isDouble; a string such as
        // "7" or a fraction such as 2.5 fails, while [3, -4] with n = 2 passes.
        const double d = v.toDouble(1e300);
        if (!v.isDouble() || d != double(int(d)) || qAbs(d) > coordinateLimit)
            return false;
        out[i] = int(d);
    }
    return true;
}

bool fromJson(const QJsonObject& o, DrawObject* record)
{
    DrawObject r;
    // A missing or unknown kind gives -1, which refuses the whole record.
    r.kind = kindCode(o.value("kind").toString());
    const QColor color(o.value("color").toString());
    int points[4], box[6];
    if (r.kind < 0 || !color.isValid() || !numbers(o.value("points"), 4, points) ||
        !numbers(o.value("box"), 6, box))
        return false;
    r.color = color;
    r.x1 = points[0];
    r.y1 = points[1];
    r.x2 = points[2];
    r.y2 = points[3];
    r.left = box[0];
    r.top = box[1];
    r.right = box[2];
    r.bottom = box[3];
    r.width = box[4];
    r.height = box[5];
    // size defaults to -1, so a missing size is refused, while a missing opacity reads as 1 and a
    // missing text_style as 0; size is truncated, so 2.7 becomes 2.
    const double size = o.value("size").toDouble(-1);
    const double opacity = o.value("opacity").toDouble(1);
    const int textStyle = o.value("text_style").toInt(0);
    if (size < 0 || size > 1000 || opacity < 0 || opacity > 1 || textStyle < 0 || textStyle > 2)
        return false;
    r.size = int(size);
    r.opacity = float(opacity);
    r.textStyle = textStyle;
    r.filled = o.value("filled").toBool();
    r.antialiased = o.value("antialiased").toBool(true);
    r.roundCap = o.value("round_cap").toBool(true);
    r.text = o.value("text").toString();
    if (o.contains("clip")) {
        int clip[4];
        if (!numbers(o.value("clip"), 4, clip))
            return false;
        r.clip = QRect(clip[0], clip[1], clip[2], clip[3]);
    }
    const QJsonArray path = o.value("path").toArray();
    // One record may hold at most pointLimit points; space is reserved only after this check.
    if (path.size() > pointLimit)
        return false;
    r.path.reserve(path.size());
    for (const QJsonValue& p : path) {
        int xy[2];
        if (!numbers(p, 2, xy))
            return false;
        r.path.append(QPoint(xy[0], xy[1]));
    }
    *record = r;
    return true;
}

bool addEntry(QuaZip& zip, const QString& name, const QByteArray& bytes)
{
    QuaZipFile file(&zip);
    QuaZipNewInfo info(name);
    info.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The picture is compressed already: stored as it is.
    const bool png = name.endsWith(QLatin1String(".png"));
    // Compression method 0 stores the entry as it is; other entries are deflated.
    if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, png ? 0 : Z_DEFLATED))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    // Closing flushes the entry, so the zip error is read after close; a short write counts as a
    // failure too.
    file.close();
    return written && file.getZipError() == ZIP_OK;
}

// The entry's bytes, at most limit of them; false when it is missing,
// broken or larger.
bool readEntry(QuaZip& zip, const QString& name, qint64 limit, QByteArray* bytes,
               bool* tooLarge = nullptr)
{
    // A missing entry fails here without touching bytes or tooLarge.
    if (!zip.setCurrentFile(name))
        return false;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data;
    char buffer[1 << 16];
    qint64 n = 0;
    while ((n = file.read(buffer, sizeof buffer)) > 0) {
        // The limit is checked before each append, so data never grows past it; with a 16 MiB
        // limit, an entry one byte longer fails on its last 64 KiB chunk.
        if (data.size() + n > limit) {
            if (tooLarge)
                *tooLarge = true;
            return false;
        }
        data.append(buffer, int(n));
    }
    file.close();
    // A negative read, or an error reported when the entry is closed, marks it broken; tooLarge is
    // only ever set, so callers start it at false.
    if (n < 0 || file.getZipError() != UNZ_OK)
        return false;
    *bytes = data;
    return true;
}

ProjectFile::Failure fail(ProjectFile::Failure failure, QString* error, const QString& text)
{
    if (error)
        *error = text;
    return failure;
}

} // namespace

ProjectFile::Snapshot ProjectFile::snapshot(const EditorDocument& document)
{
    // An empty document gives a snapshot with a null base, which pack turns into empty bytes.
    if (document.isEmpty())
        return {};
    QJsonArray annotations;
    for (const DrawObject& r : document.objects) {
        // Records whose kind has no name in the table are left out of the project.
        if (kindName(r.kind))
            annotations.append(toJson(r));
    }
    // These width and height are what decode later compares with the PNG header.
    const QJsonObject project{{"format", formatVersion},
                              {"program", QStringLiteral("Zorvane")},
                              {"program_version", QCoreApplication::applicationVersion()},
                              {"width", document.screenImage.width()},
                              {"height", document.screenImage.height()},
                              {"images", QJsonArray{imageName}},
                              {"step_start", document.stepStart()},
                              {"annotations", annotations}};
    // The pixmap becomes a QImage here, so packing can happen off the GUI thread without touching
    // a QPixmap.
    return {QJsonDocument(project).toJson(QJsonDocument::Indented), document.screenImage.toImage()};
}

QByteArray ProjectFile::pack(const Snapshot& snapshot)
{
    if (snapshot.base.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    const bool ok = addEntry(zip, jsonName, snapshot.description) &&
                    addEntry(zip, imageName, PngEncoder().encode(snapshot.base));
    // Closing finishes the archive, so its error is read after close; any failure yields empty
    // bytes.
    zip.close();
    return ok && zip.getZipError() == ZIP_OK ? bytes : QByteArray();
}

QByteArray ProjectFile::encode(const EditorDocument& document)
{
    return pack(snapshot(document));
}

bool ProjectFile::save(const EditorDocument& document, const QString& path, QString* error)
{
    const QByteArray bytes = encode(document);
    // Empty bytes mean an empty document or a failed pack; error is written without a null check,
    // so callers must pass one.
    if (bytes.isEmpty()) {
        *error = tr("The project could not be put together.");
        return false;
    }
    // QSaveFile replaces path only on commit, so a failed save keeps the earlier file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

ProjectFile::Failure ProjectFile::read(const QString& path, Content* content, QString* error)
{
    QFile file(path);
    const QString name = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(Failure::Unreadable, error,
                    tr("The project %1 could not be opened:\n%2").arg(name, file.errorString()));
    // A file larger than both entry limits together is refused before readAll loads it.
    if (file.size() > imageLimit + jsonLimit)
        return fail(Failure::Damaged, error,
                    tr("The file %1 is not a Zorvane project or it is damaged.").arg(name));
    return decode(file.readAll(), content, error, name);
}

ProjectFile::Failure ProjectFile::decode(const QByteArray& bytes, Content* content, QString* error,
                                         const QString& name)
{
    const QString damaged = tr("The file %1 is not a Zorvane project or it is damaged.").arg(name);
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QuaZip zip(&buffer);
    const auto tooLarge = [&](const QString& what) {
        return fail(Failure::TooLarge, error,
                    tr("The project %1 is larger than Zorvane can open: %2.").arg(name, what));
    };
    QByteArray json;
    bool jsonTooLarge = false;
    // A missing or broken description counts as damage; only a description past jsonLimit is
    // reported as too large, as 16 MB.
    if (!zip.open(QuaZip::mdUnzip) || !readEntry(zip, jsonName, jsonLimit, &json, &jsonTooLarge))
        return jsonTooLarge
                   ? tooLarge(tr("more than %1 MB of annotations").arg(jsonLimit / (1024 * 1024)))
                   : fail(Failure::Damaged, error, damaged);
    const QJsonDocument parsed = JsonText::parse(json);
    const QJsonObject project = parsed.object();
    const QJsonValue format = project.value("format");
    // format must be a whole number of at least 1, and the top level must be an object; anything
    // else counts as damage.
    if (!parsed.isObject() || !format.isDouble() || format.toInt() < 1 ||
        format.toDouble() != double(format.toInt()))
        return fail(Failure::Damaged, error, damaged);
    if (format.toInt() > formatVersion)
        return fail(Failure::Newer, error,
                    tr("The project %1 was made by a newer version of Zorvane (project format "
                       "%2); this version opens projects up to format %3. Update Zorvane to "
                       "open it.")
                        .arg(name)
                        .arg(format.toInt())
                        .arg(formatVersion));

    const QJsonArray images = project.value("images").toArray();
    const QSize size(project.value("width").toInt(), project.value("height").toInt());
    // The project needs exactly one image, under imageName, and a non-empty size with both sides
    // at most 32768.
    if (images.size() != 1 || images.at(0).toString() != imageName || size.isEmpty() ||
        size.width() > sideLimit || size.height() > sideLimit)
        return fail(Failure::Damaged, error, damaged);
    // The product is taken in 64 bits; 20000 × 20000 is 400,000,000 pixels, past pixelLimit, and
    // is refused as too large before the PNG is unpacked.
    if (qint64(size.width()) * size.height() > pixelsWithinMemory())
        return tooLarge(tr("a picture of %1 × %2 pixels").arg(size.width()).arg(size.height()));
    // Drawn points and text, counted before a single one is read.
    qint64 points = 0, characters = 0;
    // This pass only counts; entries that are not objects count zero here and are refused later by
    // the full read.
    for (const QJsonValue& value : project.value("annotations").toArray()) {
        const QJsonObject o = value.toObject();
        points += o.value("path").toArray().size();
        characters += o.value("text").toString().size();
    }
    if (points > pointLimit)
        return tooLarge(tr("%1 points in its drawings").arg(points));
    if (characters > totalTextLimit)
        return tooLarge(tr("%1 characters of text").arg(characters));
    QByteArray png;
    if (!readEntry(zip, imageName, imageLimit, &png))
        return fail(Failure::Damaged, error, damaged);
    QBuffer pngBuffer(&png);
    QImageReader reader(&pngBuffer, "png");
    reader.setAutoDetectImageFormat(false);
    // The size is checked before a single pixel is allocated.
    if (reader.size() != size)
        return fail(Failure::Damaged, error, damaged);
    const QImage base = reader.read();
    if (base.isNull())
        return fail(Failure::Damaged, error, damaged);

    Content read;
    read.base = QPixmap::fromImage(base);
    // step_start defaults to 1 when missing and must lie from 0 to 1,000,000.
    read.stepStart = project.value("step_start").toInt(1);
    const QJsonValue annotations = project.value("annotations");
    if (!annotations.isArray() || read.stepStart < 0 || read.stepStart > 1000000)
        return fail(Failure::Damaged, error, damaged);
    // One bad annotation refuses the whole project; content is assigned only at the end, so on any
    // failure it stays as the caller had it.
    for (const QJsonValue& value : annotations.toArray()) {
        DrawObject record;
        if (!value.isObject() || !fromJson(value.toObject(), &record))
            return fail(Failure::Damaged, error, damaged);
        read.annotations.append(record);
    }
    *content = read;
    return Failure::None;
}

void ProjectFile::restore(EditorDocument& document, const Content& content)
{
    // The document is cleared first, then the picture becomes the current image, so its index is
    // known before records are tagged.
    document.reset();
    document.screenImage = content.base;
    document.enterImage();
    const int image = document.currentImageIndex();
    // Each record is copied so imageIndex can be set: the file stores no index, and every
    // annotation belongs to the single picture.
    for (DrawObject record : content.annotations) {
        record.imageIndex = image;
        document.objects.append(record);
    }
    document.setStepStart(content.stepStart);
    // Steps are renumbered after the start is set, so their numbers follow the project's start.
    document.renumberSteps();
    // The opened project is where its history starts.
    document.startHistoryHere();
}
