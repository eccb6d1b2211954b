// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One copy of the built zorvane with a home and settings of its own on a
// given X display, so that several copies run side by side as on several
// machines; with xclip for that display's clipboard. Stopped by its PID
// with the object.
class AppCopy {
public:
    // folder: the copy's own folder (home, config, runtime, temp below it).
    AppCopy(const QString& folder, const QString& display);
    ~AppCopy();
    AppCopy(const AppCopy&) = delete;
    AppCopy& operator=(const AppCopy&) = delete;

    QString settingsPath() const;
    // Writes keys into the copy's settings file (before or while it runs).
    void writeSettings(const QVariantMap& values) const;
    // Points the copy at the cloud server at serverBase and signs it in with
    // a login answer of that server; clipboard watching on.
    void writeSignedIn(const QString& serverBase, const QString& uuid,
                       const QJsonObject& login) const;
    QVariant setting(const QString& key) const;

    bool start();
    void stop();
    qint64 pid() const { return process.processId(); }
    QString display() const { return displayName; }
    // What the copy printed.
    QString log() const;

    // The display's clipboard through xclip. Text is put as UTF-8 bytes.
    bool copyText(const QByteArray& utf8) const;
    bool copyData(const QByteArray& data, const QString& target) const;
    QByteArray clipboardBytes() const;

private:
    QProcessEnvironment environment() const;

    QString root;
    QString displayName;
    QProcess process;
};
