// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uploaders/uploaderfile.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// One upload as an uploader file describes it, and what its answer means.
namespace UploaderRequest {

// The address with the file's Parameters and the headers, as sent for
// fileName (the body's own headers come with send()).
QNetworkRequest build(const UploaderFile& uploader, const QString& fileName);

// Sends file (open, read from its start) through manager; the reply owns
// the file and the body built around it, which is streamed from it.
QNetworkReply* send(QNetworkAccessManager* manager, const UploaderFile& uploader,
                    std::unique_ptr<QFile> file);

// Longer answers are given up while they arrive and read as a failure.
constexpr qint64 maxAnswer = 4 * 1024 * 1024;

struct Result {
    bool ok = false;
    QString link;
    QString thumbnail;
    QString deletion;
    // Why it failed: the ErrorMessage's text, else the answer, else the
    // network's reason.
    QString error;
};

// The answer of a finished reply, read with the file's URL syntax: a
// success is a 2xx status with a non-empty URL.
Result read(const UploaderFile& uploader, QNetworkReply* reply, const QString& fileName);

} // namespace UploaderRequest
