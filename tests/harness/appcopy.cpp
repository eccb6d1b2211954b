// SPDX-License-Identifier: GPL-3.0-or-later
#include "appcopy.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QSettings>

// Gives each copy its own home, config, temp and runtime folders under folder and sends all of its
// output to zorvane.log there; nothing runs until start().
AppCopy::AppCopy(const QString& folder, const QString& display) : root(folder), displayName(display)
{
    for (const char* sub : {"home/Desktop", "config", "tmp", "runtime"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    // The runtime folder is limited to its owner (mode 0700), as the XDG base directory rules
    // require of XDG_RUNTIME_DIR.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Channels are merged first so stderr lands in the same log file as stdout.
    process.setStandardOutputFile(root + QStringLiteral("/zorvane.log"));
}

AppCopy::~AppCopy()
{
    stop();
}

QProcessEnvironment AppCopy::environment() const
{
    // Each copy sees only its own folders and the given display; xcb keeps Qt on X11, where the
    // xclip helpers below reach the same clipboard.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), displayName);
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QString AppCopy::settingsPath() const
{
    return root + QStringLiteral("/config/Zorvane/Zorvane.conf");
}

void AppCopy::writeSettings(const QVariantMap& values) const
{
    // Keys not named are left in the file; sync() writes before returning so a copy started next
    // reads the values.
    QSettings settings(settingsPath(), QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
}

void AppCopy::writeSignedIn(const QString& serverBase, const QString& uuid,
                            const QJsonObject& login) const
{
    // serverBase is joined by plain concatenation, so it must end with a slash: a base "B/" gives
    // "B/api/", "B/push/" and "B/collect".
    writeSettings({{"api_url", serverBase + "api/"},
                   {"site_url", serverBase},
                   {"push_url", serverBase + "push/"},
                   {"broker_url", serverBase},
                   {"analytics_url", serverBase + "collect"},
                   {"uuid", uuid},
                   {"token", login.value("token").toString()},
                   {"user_id", login.value("user_id").toString()},
                   {"is_auth", "1"},
                   {"watch_clipboard", true}});
}

QVariant AppCopy::setting(const QString& key) const
{
    // The file is opened afresh on each call, so values the running program wrote are seen; a
    // missing key gives an invalid QVariant.
    return QSettings(settingsPath(), QSettings::IniFormat).value(key);
}

bool AppCopy::start()
{
    // The environment is set on every start; false when the program has not started within ten
    // seconds.
    process.setProcessEnvironment(environment());
    process.start(TestEnv::binDir() + QStringLiteral("/zorvane"), QStringList());
    return process.waitForStarted(10000);
}

void AppCopy::stop()
{
    TestEnv::stopProcess(process);
}

QString AppCopy::log() const
{
    QFile f(root + QStringLiteral("/zorvane.log"));
    // Empty when the copy has not yet written a log.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool AppCopy::copyText(const QByteArray& utf8) const
{
    return copyData(utf8, QStringLiteral("UTF8_STRING"));
}

bool AppCopy::copyData(const QByteArray& data, const QString& target) const
{
    // xclip stays behind to serve the selection until another owner takes
    // it; it ends by itself then.
    QProcess xclip;
    xclip.setProcessEnvironment(environment());
    // -i reads the bytes from standard input and offers them under target as the clipboard's
    // content type.
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), target, QStringLiteral("-i")});
    if (!xclip.waitForStarted(5000))
        return false;
    xclip.write(data);
    // Closing standard input ends the data, so xclip can take the selection.
    xclip.closeWriteChannel();
    // The parent returns once its child owns the selection.
    return xclip.waitForFinished(10000) && xclip.exitCode() == 0;
}

QByteArray AppCopy::clipboardBytes() const
{
    QProcess xclip;
    xclip.setProcessEnvironment(environment());
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
    if (!xclip.waitForStarted(5000))
        return QByteArray();
    // Events go on meanwhile: the owner may be this very process.
    if (!TestEnv::waitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000)) {
        // On timeout the reader is killed and nothing is returned, the same as an empty clipboard.
        xclip.kill();
        xclip.waitForFinished(1000);
        return QByteArray();
    }
    return xclip.readAllStandardOutput();
}
