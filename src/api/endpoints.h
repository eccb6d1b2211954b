// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settingskeys.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QUrl>

using QueryValues = QList<QPair<QString, QString>>;

// Request URLs and reply decoding shared by every cloud feature.
namespace Endpoints {

// base (a settings key such as Keys::apiUrl) + path + "?" + the query values,
// each name and value percent-encoded ('+' included).
QUrl url(const SettingKey& base, const QString& path, const QueryValues& query = {});
// The same with an explicit base URL text.
QUrl url(const QString& base, const QString& path, const QueryValues& query = {});
// A form body "a=1&b=2" with every value percent-encoded.
QByteArray formBody(const QueryValues& values);

// Bytes up to the first NUL byte (all of them without one). The server ends
// its answers there, and a request body must not carry one either.
QByteArray upToNul(const QByteArray& bytes);
// A reply body as text: UTF-8 up to the first NUL byte.
QString replyText(const QByteArray& body);
// A reply body as the server sends it: UTF-8 up to the first NUL byte,
// parsed as a JSON object (empty object when it is not one).
QJsonObject decodeReply(const QByteArray& body, bool* isObject = nullptr);
// A reply field read as a string ("" when missing or not a string).
QString field(const QJsonObject& reply, const QString& name);
// Success means "success" equal to the string "true".
bool isSuccess(const QJsonObject& reply);

// Common request values.
QString token();
QString userId();
QString lang();    // lower-cased "language" setting
QString version(); // the application version
QString uuid();    // installation id, braced
QString osName();  // the operating system's pretty product name
QString hostname();
} // namespace Endpoints
