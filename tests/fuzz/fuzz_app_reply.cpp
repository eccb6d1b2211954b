// SPDX-License-Identifier: GPL-3.0-or-later
// A cloud server's answer as the app decodes it: text up to the first NUL
// byte, the JSON object, its fields and the success rule that every cloud
// feature (upload, sign-in, clipboard) applies.
#include "api/endpoints.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QByteArray text = Endpoints::upToNul(body);
    if (text.contains('\0') || text.size() > body.size())
        std::abort();
    Endpoints::replyText(body);
    bool isObject = false;
    const QJsonObject reply = Endpoints::decodeReply(body, &isObject);
    if (!isObject && !reply.isEmpty())
        std::abort();
    // Members are read into the order QJsonObject looks them up in.
    for (const QString& key : reply.keys()) {
        if (!reply.contains(key))
            std::abort();
    }
    for (const char* name : {"success", "fileurl", "error", "authfail", "message", "token"})
        Endpoints::field(reply, QString::fromLatin1(name));
    if (Endpoints::isSuccess(reply) && Endpoints::field(reply, QStringLiteral("success")) != "true")
        std::abort();
    return 0;
}
