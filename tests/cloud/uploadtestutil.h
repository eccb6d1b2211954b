// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the upload tests.
#pragma once

#include "cloud/uploadprogress.h"
#include "testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPropertyAnimation>

namespace UploadTest {

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The multipart body the server must receive for one file, written out by
// hand so the test does not share the client's constants.
inline QByteArray expectedBody(const QByteArray& fileName, const QByteArray& mime,
                               const QByteArray& content)
{
    return "--5ZJM8B84EX927HX933N\r\n"
           "Content-Disposition: form-data; name=\"file\"; filename=\"" +
           fileName + "\"\r\nContent-Type: " + mime + "\r\n\r\n" + content +
           "\r\n--5ZJM8B84EX927HX933N--\r\n";
}

// The file inside an upload body (whose framing the wire test checks).
struct SentFile {
    QByteArray name;
    QByteArray mime;
    QByteArray content;
};

inline SentFile parseUpload(const QByteArray& body)
{
    static const QByteArray tail = "\r\n--5ZJM8B84EX927HX933N--\r\n";
    SentFile f;
    const int headEnd = body.indexOf("\r\n\r\n");
    if (headEnd < 0 || !body.endsWith(tail))
        return f;
    const QByteArray head = body.left(headEnd);
    const int nameAt = head.indexOf("filename=\"") + 10;
    f.name = head.mid(nameAt, head.indexOf("\"\r\n", nameAt) - nameAt);
    f.mime = head.mid(head.indexOf("Content-Type: ") + 14);
    f.content = body.mid(headEnd + 4, body.size() - headEnd - 4 - tail.size());
    return f;
}

// True once the reply has been handled: the fade-out has begun.
inline bool isFading(const UploadProgress* dialog)
{
    const auto* fade = dialog->findChild<QPropertyAnimation*>();
    return fade && fade->state() == QAbstractAnimation::Running;
}

inline bool waitForReplyHandled(const QPointer<UploadProgress>& dialog, int timeoutMs = 10000)
{
    return TestEnv::waitFor([&] { return !dialog || isFading(dialog); }, timeoutMs);
}

// Runs the deferred deletions a real event loop would run.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Waits for the box to take the cloud's answer; the link it copied.
inline QString copiedLink(UploadProgress* box, int timeoutMs = 120000)
{
    QPointer<UploadProgress> guard(box);
    if (!waitForReplyHandled(guard, timeoutMs))
        return QStringLiteral("<no answer>");
    return TestEnv::clipboardText();
}

inline QString rescueDir()
{
    return TestEnv::desktopDir() + QStringLiteral("/Zorvane");
}

} // namespace UploadTest
