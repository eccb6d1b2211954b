// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/appsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QVariant SettingKey::defaultValue() const
{
    QVariant v(QString::fromUtf8(defaultText));
    v.convert(type);
    return v;
}

std::unique_ptr<QSettings> AppSettings::open()
{
    // Reading creates nothing: a start that only prints help, the version
    // or an argument error leaves no settings file behind.
    auto s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                         QStringLiteral("Zorvane"), QStringLiteral("Zorvane"));
    restrictFile(*s);
    return s;
}

std::unique_ptr<QSettings> AppSettings::openForWriting()
{
    auto s = open();
    // Create the file owner-only before the store first writes it; later
    // saves replace it keeping these permissions.
    const QString path = s->fileName();
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return s;
}

void AppSettings::restrictFile(const QSettings& settings)
{
    const QString path = settings.fileName();
    if (!QFileInfo::exists(path))
        return;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (QFile::permissions(path) & others)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

bool AppSettings::isSignedIn()
{
    const QString t = text(Keys::token);
    return !t.isEmpty() && t != QLatin1String("0");
}

void AppSettings::clearLogin()
{
    SettingsStore::instance().setValues({{Keys::token, QStringLiteral("0")},
                                         {Keys::userId, QStringLiteral("0")},
                                         {Keys::isAuth, QStringLiteral("0")}});
}
