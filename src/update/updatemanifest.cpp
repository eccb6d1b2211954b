// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/updatemanifest.h"
#include "core/jsontext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// One to 18 digits with no sign or spaces. 18 digits always stay below the qint64 maximum, which
// has 19, so toLongLong cannot overflow.
bool isDecimal(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    return digits.match(text).hasMatch();
}

} // namespace

UpdateManifest UpdateManifest::parse(const QByteArray& body)
{
    // Anything after the first zero byte is ignored. For example, a body of {"version":"42"}, a
    // zero byte and trailing bytes parses as just the object.
    const int nul = body.indexOf('\0');
    const QByteArray text = nul >= 0 ? body.left(nul) : body;
    const QJsonObject o = JsonText::parse(QString::fromLatin1(text).toUtf8()).object();
    const auto member = [&o](const char* name) { return o.value(QLatin1String(name)).toString(); };
    UpdateManifest m;
    m.version = member("version");
    m.silent = member("silent");
    m.sha256 = member("sha256");
    m.signature = member("signature");
    m.os = member("os");
    m.size = member("size");
    return m;
}

int UpdateManifest::versionNumber() const
{
    bool ok = false;
    // Any text toInt rejects gives 0. That includes the empty string left by a missing or
    // non-string member.
    const int n = version.toInt(&ok, 10);
    return ok ? n : 0;
}

qint64 UpdateManifest::sizeNumber() const
{
    return isDecimal(size) ? size.toLongLong() : -1;
}

QByteArray UpdateManifest::signedMessage() const
{
    // For example, os "linux", version "42" and sha256 h give "linux\n42\nh", with no trailing
    // line feed.
    return os.toUtf8() + '\n' + version.toUtf8() + '\n' + sha256.toUtf8();
}
