// SPDX-License-Identifier: GPL-3.0-or-later
#include "uploaders/uploaderrequest.h"

#include "uploaders/uploadersyntax.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace UploaderRequest {
namespace {

// Header values are single lines whatever a file name holds.
QByteArray headerValue(const QString& text)
{
    // Converts to UTF-8 and replaces each CR or LF with a space, so "a\r\nb" becomes "a  b".
    QByteArray value = text.toUtf8();
    value.replace('\r', ' ');
    value.replace('\n', ' ');
    return value;
}

// A file name inside a quoted filename parameter: quotes and line breaks
// would end it, so they go percent-encoded as browsers send them.
QByteArray quotedName(const QString& name)
{
    // For example my"pic.png becomes my%22pic.png; other bytes stay raw UTF-8.
    QByteArray out = name.toUtf8();
    out.replace('"', "%22");
    out.replace('\r', "%0D");
    out.replace('\n', "%0A");
    return out;
}

// A plain form-data part for one Arguments field, with no filename.
QHttpPart field(const QString& name, const QByteArray& value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + quotedName(name) + '"');
    part.setBody(value);
    return part;
}

// Set on a reply given up for its size.
const char* const tooLarge = "zorvaneAnswerTooLarge";

// Header names compare case-insensitively, so "content-type" matches "Content-Type".
bool isHeader(const QString& name, const char* wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

} // namespace

QNetworkRequest build(const UploaderFile& uploader, const QString& fileName)
{
    UploaderSyntax::Context context;
    context.fileName = fileName;
    QByteArray address = UploaderSyntax::expand(uploader.requestUrl, context).toUtf8();
    QByteArray query;
    for (const auto& [name, value] : uploader.parameters) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(name) + '=' +
                 QUrl::toPercentEncoding(UploaderSyntax::expand(value, context));
    }
    if (!query.isEmpty())
        address += (address.contains('?') ? "&" : "?") + query;
    QNetworkRequest request(QUrl::fromEncoded(address, QUrl::TolerantMode));
    // Header names go out as Latin-1; fromJson has already required them to be tokens.
    for (const auto& [name, value] : uploader.headers)
        request.setRawHeader(name.toLatin1(), headerValue(UploaderSyntax::expand(value, context)));
    return request;
}

QNetworkReply* send(QNetworkAccessManager* manager, const UploaderFile& uploader,
                    std::unique_ptr<QFile> file)
{
    // Only the base name is sent and expanded; the local path stays out of the request.
    const QString fileName = QFileInfo(file->fileName()).fileName();
    const QByteArray mime = QMimeDatabase().mimeTypeForFile(file->fileName()).name().toUtf8();
    QNetworkRequest request = build(uploader, fileName);
    UploaderSyntax::Context context;
    context.fileName = fileName;

    // In the Binary case the file itself is the body. A Content-Type from the uploader's headers
    // takes the place of the detected MIME type.
    if (uploader.body == UploaderFile::Body::Binary) {
        bool typed = false;
        for (const auto& header : uploader.headers)
            typed = typed || isHeader(header.first, "Content-Type");
        if (!typed)
            request.setHeader(QNetworkRequest::ContentTypeHeader, mime);
        request.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
        // Ownership passes from the unique_ptr to the reply, which deletes the file along with
        // itself.
        QFile* device = file.release();
        QNetworkReply* reply = manager->sendCustomRequest(request, uploader.method, device);
        device->setParent(reply);
        return reply;
    }

    // Streamed from the file as the cloud upload is: the form fields first,
    // then the file's part.
    auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // The argument fields are appended first, so they come before the file's part in the body.
    for (const auto& [name, value] : uploader.arguments)
        body->append(field(name, UploaderSyntax::expand(value, context).toUtf8()));
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" +
                                                 quotedName(uploader.fileFormName) +
                                                 "\"; filename=\"" + quotedName(fileName) + '"');
    part.setRawHeader("Content-Type", mime);
    // The file belongs to the body, and the body belongs to the reply, so both stay alive until
    // the reply is deleted.
    file->setParent(body);
    part.setBodyDevice(file.release());
    body->append(part);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      "multipart/form-data; boundary=" + body->boundary());
    QNetworkReply* reply = manager->sendCustomRequest(request, uploader.method, body);
    body->setParent(reply);
    // A link needs a short answer: a longer one is not kept in memory.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received) {
        // The property makes abort run only once. It also lets read report the size instead of the
        // abort's network error.
        if (received > maxAnswer && !reply->property(tooLarge).toBool()) {
            reply->setProperty(tooLarge, true);
            reply->abort();
        }
    });
    return reply;
}

// The answer, its URL and its headers go into one context. Header names are lower-cased, so
// {header:X-Id} finds the header whatever case the server used.
Result read(const UploaderFile& uploader, QNetworkReply* reply, const QString& fileName)
{
    // Also catches an answer that is still buffered beyond the limit.
    if (reply->property(tooLarge).toBool() || reply->bytesAvailable() > maxAnswer) {
        Result r;
        r.error = QCoreApplication::translate("UploaderRequest",
                                              "The answer is larger than %1 MB and was not read.")
                      .arg(maxAnswer / (1024 * 1024));
        return r;
    }
    UploaderSyntax::Context context;
    context.fileName = fileName;
    context.response = reply->readAll();
    context.responseUrl = reply->url();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        context.headers.insert(name.toLower(), value);
    // A missing status reads as 0, which fails the 2xx test below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    Result r;
    if (uploader.url.isEmpty()) {
        // No URL syntax: the answer is the link.
        const QString text = QString::fromUtf8(context.response).trimmed();
        const QUrl link(text, QUrl::StrictMode);
        if (link.isValid() &&
            (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https")))
            r.link = text;
    } else {
        r.link = UploaderSyntax::expand(uploader.url, context).trimmed();
    }
    // A success needs all three: no network error, a 2xx status and a non-empty link.
    r.ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 &&
           !r.link.isEmpty();
    // Thumbnail and deletion are read only on success and may be empty.
    if (r.ok) {
        r.thumbnail = UploaderSyntax::expand(uploader.thumbnailUrl, context).trimmed();
        r.deletion = UploaderSyntax::expand(uploader.deletionUrl, context).trimmed();
        return r;
    }
    r.link.clear();
    // An ErrorMessage whose placeholders all found nothing says nothing.
    const QString error = UploaderSyntax::expand(uploader.errorMessage, context).trimmed();
    // The same text expanded with an empty context shows what the placeholders add. "Failed:
    // {json:error}" on an answer without error matches "Failed: ", so it is dropped.
    if (error != UploaderSyntax::expand(uploader.errorMessage, {}).trimmed())
        r.error = error;
    if (r.error.isEmpty())
        r.error = QString::fromUtf8(context.response).trimmed();
    // Last fallback: the network's reason, or a message naming the HTTP status.
    if (r.error.isEmpty())
        r.error = reply->error() != QNetworkReply::NoError
                      ? reply->errorString()
                      : QCoreApplication::translate("UploaderRequest",
                                                    "The answer gave no link (HTTP %1).")
                            .arg(status);
    return r;
}

} // namespace UploaderRequest
