// SPDX-License-Identifier: GPL-3.0-or-later
// The web site's update.json as the updater reads it: the manifest's
// members, its numbers, the signed message and the checks made before
// anything is downloaded (against a fixed key, so most inputs are refused).
#include "update/updatemanifest.h"
#include "update/updateverifier.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const UpdateManifest manifest = UpdateManifest::parse(body);
    const int version = manifest.versionNumber();
    if (version != 0 && QString::number(version) != manifest.version.trimmed() &&
        manifest.version.toInt() != version)
        std::abort();
    const qint64 archiveSize = manifest.sizeNumber();
    if (archiveSize < -1)
        std::abort();
    if (manifest.isSilent() && manifest.silent != QLatin1String("true"))
        std::abort();
    const QByteArray message = manifest.signedMessage();
    if (message.count('\n') < 2)
        std::abort();
    // A key of the right length that signed nothing of this: a refusal.
    const QString key = QStringLiteral("11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=");
    if (UpdateVerifier::checkManifest(manifest, manifest.os, key).isEmpty())
        std::abort();
    return 0;
}
