// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloudclient.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

#include <httplib.h>

const char CloudClient::kBoundary[] = "5ZJM8B84EX927HX933N";

namespace {

// Holds the multipart boundary used in every upload body this client builds; the Content-Type it
// sends must name this same string.
HttpReply convert(const httplib::Result& result)
{
    HttpReply r;
    if (!result)
        return r;
    r.status = result->status;
    r.body = QByteArray::fromStdString(result->body);
    for (const auto& h : result->headers) {
        const QString name = QString::fromStdString(h.first).toLower();
        r.headers.insert(name, QString::fromStdString(h.second));
        r.headerLines.append({name, QString::fromStdString(h.second)});
    }
    return r;
}

// Deterministic bytes that differ from block to block.
void fill(char* data, size_t length, uint64_t offset)
{
    // Each byte depends only on its absolute file position, so the bytes at offset 4096 are the
    // same whatever the chunk sizes. A hash taken while sending therefore matches one computed
    // later from the stored file. The top byte of the product is used.
    for (size_t i = 0; i < length; ++i) {
        const uint64_t x = (offset + i) * 0x9E3779B97F4A7C15ull;
        data[i] = static_cast<char>(x >> 56);
    }
}

} // namespace

QJsonObject HttpReply::json() const
{
    return QJsonDocument::fromJson(body).object();
}

// Compares against a lower-cased name because convert and raw store names lower-cased. Returns
// every matching value in received order, or an empty list if there is none.
QStringList HttpReply::headerValues(const QString& name) const
{
    QStringList values;
    for (const auto& line : headerLines)
        if (line.first == name.toLower())
            values.append(line.second);
    return values;
}

// Connects only to the loopback address. readTimeoutSeconds bounds the wait for a reply, such as a
// long poll; writes get 30 s and connecting gets 5 s.
CloudClient::CloudClient(int port, int readTimeoutSeconds)
    : http_(std::make_unique<httplib::Client>("127.0.0.1", port))
{
    http_->set_read_timeout(readTimeoutSeconds, 0);
    http_->set_write_timeout(30, 0);
    http_->set_connection_timeout(5, 0);
}

CloudClient::~CloudClient() = default;

QString CloudClient::pathOf(const QString& url)
{
    if (!url.startsWith("http"))
        return url;
    const QUrl u(url);
    return u.path(QUrl::FullyEncoded) + (u.hasQuery() ? "?" + u.query(QUrl::FullyEncoded) : "");
}

QString CloudClient::enc(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

HttpReply CloudClient::get(const QString& target, const QMap<QString, QString>& headers)
{
    httplib::Headers h;
    for (auto it = headers.begin(); it != headers.end(); ++it)
        h.emplace(it.key().toStdString(), it.value().toStdString());
    return convert(http_->Get(pathOf(target).toStdString(), h));
}

HttpReply CloudClient::post(const QString& target, const QByteArray& body,
                            const QString& contentType, const QMap<QString, QString>& headers)
{
    httplib::Headers h;
    for (auto it = headers.begin(); it != headers.end(); ++it)
        h.emplace(it.key().toStdString(), it.value().toStdString());
    return convert(http_->Post(pathOf(target).toStdString(), h, body.constData(),
                               static_cast<size_t>(body.size()), contentType.toStdString()));
}

// Builds a body with one form part named "file". The closing boundary line ends with "--", which
// marks the end of the multipart body.
QByteArray CloudClient::appBody(const QByteArray& content, const QString& fileName,
                                const QString& mime)
{
    QByteArray body;
    body += QByteArray("--") + kBoundary + "\r\n";
    body +=
        "Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName.toUtf8() + "\"\r\n";
    body += "Content-Type: " + mime.toUtf8() + "\r\n\r\n";
    body += content;
    body += QByteArray("\r\n--") + kBoundary + "--\r\n";
    return body;
}

HttpReply CloudClient::upload(const QByteArray& content, const QString& fileName,
                              const QString& mime, const QString& query)
{
    return post("/api/upload.php" + (query.isEmpty() ? QString() : "?" + query),
                appBody(content, fileName, mime),
                QStringLiteral("multipart/form-data; boundary=") + kBoundary);
}

// Streams a multipart upload of size generated bytes without holding them in memory. total is the
// exact Content-Length, and the provider maps each requested offset into the head, the file bytes
// or the tail. The hash is read only after Post returns, once every file byte has passed through
// the provider.
HttpReply CloudClient::uploadGenerated(qint64 size, const QString& fileName, const QString& query,
                                       QByteArray* sha256Hex)
{
    const std::string head = std::string("--") + kBoundary +
                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                             fileName.toStdString() +
                             "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    const std::string tail = std::string("\r\n--") + kBoundary + "--\r\n";
    const uint64_t total = head.size() + static_cast<uint64_t>(size) + tail.size();
    auto hash = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);
    // Captures head, tail and size by reference, which holds because Post runs the provider before
    // returning. With a 150-byte head, a call at offset 100 for 4096 bytes returns only head bytes
    // 100 to 149, and the next call starts at 150. File chunks are capped at 256 KiB, so the int
    // cast for addData stays in range.
    auto provider = [&, hash](size_t offset, size_t length, httplib::DataSink& sink) {
        std::string chunk;
        const uint64_t fileEnd = head.size() + static_cast<uint64_t>(size);
        if (offset < head.size()) {
            chunk = head.substr(offset, std::min(length, head.size() - offset));
        } else if (offset < fileEnd) {
            const uint64_t fileOffset = offset - head.size();
            const size_t n =
                static_cast<size_t>(std::min<uint64_t>({length, fileEnd - offset, 256 * 1024}));
            chunk.resize(n);
            fill(chunk.data(), n, fileOffset);
            hash->addData(chunk.data(), static_cast<int>(n));
        } else {
            // substr clamps to the tail's end, so a request for more than remains gets only what
            // is left.
            chunk = tail.substr(offset - fileEnd, length);
        }
        return sink.write(chunk.data(), chunk.size());
    };
    const std::string path = "/api/upload.php" + (query.isEmpty() ? "" : "?" + query.toStdString());
    auto result = http_->Post(path, total, provider,
                              std::string("multipart/form-data; boundary=") + kBoundary);
    if (sha256Hex)
        *sha256Hex = hash->result().toHex();
    return convert(result);
}

// Hashes the body as it streams in, so large downloads are never held whole, and counts the bytes
// received. A failed request returns an empty hash, but headersOnly and size are still set.
QByteArray CloudClient::fetchSha256(const QString& url, HttpReply* headersOnly, qint64* size)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 received = 0;
    auto result = http_->Get(pathOf(url).toStdString(), [&](const char* data, size_t length) {
        hash.addData(data, static_cast<int>(length));
        received += static_cast<qint64>(length);
        return true;
    });
    if (headersOnly)
        *headersOnly = convert(result);
    if (size)
        *size = received;
    return result ? hash.result().toHex() : QByteArray();
}

// Reproduces the password digest the login API expects: the hex MD5 of the email, a fixed string
// and the password, joined in that order and encoded as UTF-8.
QString CloudClient::clientDigest(const QString& email, const QString& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((email + "vizovoz" + password).toUtf8(), QCryptographicHash::Md5)
            .toHex());
}

// Matches name="..." value="..." with the attributes in that order; returns an empty string when
// the field is absent.
QString CloudClient::hiddenValue(const QByteArray& page, const QString& name)
{
    return QRegularExpression("name=\"" + QRegularExpression::escape(name) + "\" value=\"([^\"]*)\"")
        .match(QString::fromUtf8(page))
        .captured(1);
}

// Returns the value of the first Set-Cookie line for name, up to its first ';':
// "zorvane_session=abc; Path=/" gives "abc".
QString CloudClient::cookieValue(const HttpReply& reply, const QString& name)
{
    for (const QString& line : reply.headerValues("Set-Cookie"))
        if (line.startsWith(name + "="))
            return line.mid(name.size() + 1).section(';', 0, 0);
    return QString();
}

// Sign-in needs the form page first, because its csrf field and its zorvane_signin cookie must
// both be sent back with the credentials. The result is empty if the sign-in reply sets no session
// cookie.
QString CloudClient::webSession(const QString& email, const QString& password)
{
    const HttpReply form = get("/en/my/");
    const HttpReply signedIn =
        post("/en/my/signin/",
             "email=" + enc(email).toUtf8() + "&password=" + enc(password).toUtf8() +
                 "&csrf=" + hiddenValue(form.body, "csrf").toUtf8(),
             "application/x-www-form-urlencoded",
             {{"Cookie", "zorvane_signin=" + cookieValue(form, "zorvane_signin")}});
    return cookieValue(signedIn, "zorvane_session");
}

QJsonObject CloudClient::login(const QString& email, const QString& password, const QString& uuid)
{
    return get("/api/login.php?email=" + enc(email) + "&pass=" + clientDigest(email, password) +
               "&ver=203&os=" + enc("Debian GNU/Linux 12 (bookworm)") + "&hostname=testhost" +
               "&lang=en&uuid=" + enc(uuid))
        .json();
}

// Sends the request bytes unchanged over a plain socket, so malformed or partial requests can be
// tried, and parses the reply by hand. Gives up after 5 s to connect or 15 s overall; a status of
// 0 means no usable head arrived.
HttpReply CloudClient::raw(int port, const QByteArray& request)
{
    HttpReply r;
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", static_cast<quint16>(port));
    if (!socket.waitForConnected(5000))
        return r;
    socket.write(request);
    QByteArray data;
    const QDeadlineTimer deadline(15000);
    int headEnd = -1;
    qint64 length = -1;
    while (!deadline.hasExpired()) {
        // Stops once the body is complete: with headEnd at 100 and a Content-Length of 10, that is
        // when data holds at least 114 bytes.
        if (headEnd >= 0 && length >= 0 && data.size() - headEnd - 4 >= length)
            break;
        // A false waitForReadyRead on its own only means 100 ms passed; the loop ends early only
        // if the socket is also no longer connected.
        if (!socket.waitForReadyRead(100) && socket.state() != QAbstractSocket::ConnectedState)
            break;
        data += socket.readAll();
        if (headEnd < 0 && (headEnd = data.indexOf("\r\n\r\n")) >= 0) {
            const QList<QByteArray> lines = data.left(headEnd).split('\n');
            r.status = lines.value(0).split(' ').value(1).toInt();
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0) {
                    const QString name = QString::fromLatin1(lines[i].left(colon)).toLower();
                    const QString value = QString::fromLatin1(lines[i].mid(colon + 1).trimmed());
                    r.headers.insert(name, value);
                    r.headerLines.append({name, value});
                }
            }
            // A reply with no Content-Length is taken to have an empty body, so the loop ends as
            // soon as the head is in.
            length =
                r.header("Content-Length").isEmpty() ? 0 : r.header("Content-Length").toLongLong();
        }
    }
    // mid clamps, so a body cut short by a closed socket or the deadline yields only what arrived.
    if (headEnd >= 0)
        r.body = data.mid(headEnd + 4, static_cast<int>(length));
    return r;
}
