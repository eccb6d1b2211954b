// SPDX-License-Identifier: GPL-3.0-or-later
#include "uploaders/uploaderfile.h"

#include "core/jsontext.h"

#include "uploaders/uploadersyntax.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

// An uploader file is a few kilobytes; anything far larger is not one.
constexpr qint64 maxFileBytes = 1024 * 1024;

// Uses the translation context "UploaderFile", the same one that Reader's
// Q_DECLARE_TR_FUNCTIONS(UploaderFile) gives its texts, so all messages from this file translate
// together.
QString tr(const char* text)
{
    return QCoreApplication::translate("UploaderFile", text);
}

// fromJson reports any top-level key outside this list as a problem, so a file that relies on
// something unsupported is refused rather than partly carried out; "$schema" is accepted and never
// read.
const QStringList knownKeys = {
    "Version",      "Name",        "DestinationType", "RequestMethod", "RequestURL",   "Parameters",
    "Headers",      "Body",        "Arguments",       "FileFormName",  "Data",         "URL",
    "ThumbnailURL", "DeletionURL", "ErrorMessage",    "RegexList",     "ResponseType", "$schema"};

// An import error names the first few problems and how many more there are.
constexpr int maxReasons = 5;

// Reads the fields of one JSON object and adds each type or placeholder problem to the shared list
// instead of stopping, so fromJson can report all reasons at once; placeholders is a running total
// over every text passed to checked.
struct Reader {
    // Its texts are the uploader file's.
    Q_DECLARE_TR_FUNCTIONS(UploaderFile)
public:
    // Both are references: a Reader must not outlive the object and the list it was built with, as
    // in fromJson.
    const QJsonObject& object;
    QStringList& problems;
    int placeholders = 0;

    // A missing or null key gives an empty text with no problem; a number, boolean, array or
    // object also gives an empty text, but adds one problem.
    QString text(const char* key)
    {
        const QJsonValue v = object.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return {};
        if (!v.isString()) {
            problems << tr("%1 must be a text").arg(QLatin1String(key));
            return {};
        }
        return v.toString();
    }

    // Keeps the pairs in the object's iteration order. A value that is not text is reported and
    // skipped, and each kept value goes through checked. For example {"a":"x","b":1} yields the
    // single pair (a, x) plus one problem for b.
    UploaderFile::Values values(const char* key, UploaderSyntax::Side side)
    {
        UploaderFile::Values out;
        const QJsonValue v = object.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return out;
        if (!v.isObject()) {
            problems << tr("%1 must be an object of names and texts").arg(QLatin1String(key));
            return out;
        }
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!it.value().isString()) {
                problems << tr("%1 \"%2\" must be a text").arg(QLatin1String(key), it.key());
                continue;
            }
            checked(it.value().toString(), side);
            out.append({it.key(), it.value().toString()});
        }
        return out;
    }

    // Each placeholder reads the answer when an upload ends: past the
    // bound, none is checked further and the file is refused.
    const QString& checked(const QString& value, UploaderSyntax::Side side)
    {
        // Once the total has passed the bound, the "more than" problem has already been added, so
        // later values are returned unchecked and that message appears only once.
        if (placeholders > UploaderSyntax::maxPlaceholders)
            return value;
        // The count is added before the value is checked, so the value that crosses the bound is
        // reported only by the count message.
        placeholders += UploaderSyntax::placeholderCount(value);
        if (placeholders > UploaderSyntax::maxPlaceholders)
            problems << tr("more than %1 placeholders").arg(UploaderSyntax::maxPlaceholders);
        else
            problems << UploaderSyntax::problems(value, side);
        // Returns its argument, so a call can wrap r.text(...) inline in an assignment.
        return value;
    }
};

// True only for a non-empty name of printable ASCII without spaces or the listed separators.
// "X-Key" passes, while "X Key" and any name with a non-ASCII letter fail.
bool isToken(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (c.unicode() <= 32 || c.unicode() >= 127 ||
            QStringLiteral("()<>@,;:\\\"/[]?={}").contains(c))
            return false;
    return true;
}

} // namespace

// Checks every field and collects every problem. It returns the uploader only when the list stays
// empty; otherwise error gets the shortened list, one reason per line.
std::optional<UploaderFile> UploaderFile::fromJson(const QJsonObject& object, QString* error)
{
    QStringList problems;
    Reader r{object, problems};
    UploaderFile f;
    // Kept as given so that UploaderList can store exactly what was imported and parse it again on
    // load.
    f.source = object;
    using Side = UploaderSyntax::Side;

    for (auto it = object.begin(); it != object.end(); ++it)
        if (!knownKeys.contains(it.key()))
            problems << tr("%1 is not a part of uploader files that Zorvane knows").arg(it.key());

    f.version = r.text("Version");
    f.name = r.text("Name").trimmed();
    f.destinationType = r.text("DestinationType");
    // A missing DestinationType is accepted. A present one must contain ImageUploader or
    // FileUploader: "ImageUploader, FileUploader" passes and "TextUploader" fails.
    if (!f.destinationType.isEmpty() &&
        !f.destinationType.contains(QLatin1String("ImageUploader")) &&
        !f.destinationType.contains(QLatin1String("FileUploader")))
        problems << tr("DestinationType \"%1\": only image and file uploaders are supported")
                        .arg(f.destinationType);

    // Upper-cased so that "post" counts as POST. An empty method keeps the class default "POST".
    const QString method = r.text("RequestMethod").toUpper();
    if (!method.isEmpty()) {
        if (method != QLatin1String("POST") && method != QLatin1String("PUT") &&
            method != QLatin1String("PATCH"))
            problems
                << tr("RequestMethod \"%1\" cannot carry a file: POST, PUT or PATCH").arg(method);
        f.method = method.toLatin1();
    }

    // The address may hold only request-side placeholders; checked adds a problem for one that
    // reads the answer, such as {json:url}.
    f.requestUrl = r.checked(r.text("RequestURL").trimmed(), Side::Request);
    const QUrl address(f.requestUrl);
    if (f.requestUrl.isEmpty())
        problems << tr("RequestURL is missing");
    else if (!f.requestUrl.contains(QLatin1Char('{')) &&
             (!address.isValid() || address.host().isEmpty() ||
              (address.scheme() != QLatin1String("http") &&
               address.scheme() != QLatin1String("https"))))
        problems << tr("RequestURL \"%1\" is not an http or https address").arg(f.requestUrl);

    f.parameters = r.values("Parameters", Side::Request);
    f.headers = r.values("Headers", Side::Request);
    f.arguments = r.values("Arguments", Side::Request);
    // Names and values become raw request headers. A line break in a value would start another
    // header, and Content-Length must come from the body itself.
    for (const auto& header : qAsConst(f.headers)) {
        if (!isToken(header.first))
            problems << tr("header name \"%1\" is not valid").arg(header.first);
        if (header.second.contains(QLatin1Char('\r')) || header.second.contains(QLatin1Char('\n')))
            problems << tr("header \"%1\" holds a line break").arg(header.first);
        if (header.first.compare(QLatin1String("Content-Length"), Qt::CaseInsensitive) == 0)
            problems << tr("the header Content-Length is the body's own");
    }

    const QString body = r.text("Body");
    // A missing Body means MultipartFormData.
    if (body.isEmpty() || body == QLatin1String("MultipartFormData")) {
        f.body = Body::MultipartFormData;
        f.fileFormName = r.text("FileFormName");
        // A Content-Type from the file would take the place of the multipart type and boundary
        // that UploaderRequest::send sets.
        for (const auto& header : qAsConst(f.headers))
            if (header.first.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0)
                problems << tr("the header Content-Type cannot be set for MultipartFormData "
                               "(the form names its own)");
        if (f.fileFormName.isEmpty())
            problems << tr("FileFormName is missing: the form field that carries the file");
    } else if (body == QLatin1String("Binary")) {
        f.body = Body::Binary;
        // With Binary the file is the whole body, so form fields have nowhere to go.
        if (!f.arguments.isEmpty())
            problems << tr("Arguments cannot be sent with Body \"Binary\" (the file is the body)");
    } else if (body == QLatin1String("None") || body == QLatin1String("FormURLEncoded") ||
               body == QLatin1String("JSON") || body == QLatin1String("XML")) {
        problems << tr("Body \"%1\" sends no file (it is for text uploaders and link "
                       "shorteners): use MultipartFormData or Binary")
                        .arg(body);
    } else {
        problems << tr("Body \"%1\" is not known").arg(body);
    }
    // Data is read through text, so a Data value that is not text also adds a type problem.
    if (!r.text("Data").isEmpty())
        problems << tr("Data (a JSON or XML body) is not supported");
    // An empty RegexList array is tolerated; any other value that is not null is refused.
    const QJsonValue regexList = object.value(QLatin1String("RegexList"));
    if (!regexList.isUndefined() && !regexList.isNull() &&
        !(regexList.isArray() && regexList.toArray().isEmpty()))
        problems << tr("RegexList (the older $regex$ placeholders) is not supported");
    const QString responseType = r.text("ResponseType");
    if (!responseType.isEmpty() && responseType != QLatin1String("Text"))
        problems << tr("ResponseType \"%1\" is not supported: only \"Text\"").arg(responseType);

    // Texts checked on the response side may use answer placeholders; problemOf lets request-side
    // names such as {filename} through here as well.
    f.url = r.checked(r.text("URL"), Side::Response);
    f.thumbnailUrl = r.checked(r.text("ThumbnailURL"), Side::Response);
    f.deletionUrl = r.checked(r.text("DeletionURL"), Side::Response);
    f.errorMessage = r.checked(r.text("ErrorMessage"), Side::Response);

    // Duplicates are dropped before counting, for example the same placeholder problem raised by
    // two headers. With 8 problems, 5 are kept and "problems not listed: 3" is added.
    problems.removeDuplicates();
    if (problems.size() > maxReasons) {
        const int more = problems.size() - maxReasons;
        problems.erase(problems.begin() + maxReasons, problems.end());
        problems << tr("problems not listed: %1").arg(more);
    }
    if (!problems.isEmpty()) {
        if (error)
            *error = problems.join(QLatin1Char('\n'));
        return std::nullopt;
    }
    return f;
}

std::optional<UploaderFile> UploaderFile::parse(const QByteArray& json, QString* error)
{
    QString why;
    qint64 offset = 0;
    const QJsonDocument doc = JsonText::parse(json, &why, &offset);
    if (!doc.isObject()) {
        if (error)
            *error = doc.isNull() && why != QLatin1String("not an object or an array")
                         ? tr("not a JSON file: %1 at byte %2").arg(why).arg(offset)
                         : tr("not an uploader: the file must hold one JSON object");
        return std::nullopt;
    }
    return fromJson(doc.object(), error);
}

std::optional<UploaderFile> UploaderFile::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // The size is checked before readAll, so an oversized file is never loaded whole.
    if (file.size() > maxFileBytes) {
        if (error)
            *error = tr("the file is too large for an uploader file");
        return std::nullopt;
    }
    std::optional<UploaderFile> f = parse(file.readAll(), error);
    // The name is also written into source, so it survives save and load. completeBaseName drops
    // only the last suffix: "a.b.sxcu" gives "a.b".
    if (f && f->name.isEmpty()) {
        f->name = QFileInfo(path).completeBaseName();
        f->source.insert(QStringLiteral("Name"), f->name);
    }
    return f;
}
