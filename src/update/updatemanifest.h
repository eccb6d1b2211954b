// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The description of the newest version that the web site publishes as
// update.json. Every member is a string; one of another JSON type reads as
// an empty string.
struct UpdateManifest {
    QString version;   // decimal integer
    QString silent;    // "true": install without asking
    QString sha256;    // lower-case hex of the archive
    QString signature; // base64 Ed25519 signature of signedMessage()
    QString os;        // the system the archive is for
    QString size;      // bytes of the archive, decimal

    // The body as text up to its first zero byte, parsed as a JSON object.
    static UpdateManifest parse(const QByteArray& body);

    // The version as a number; 0 when it is not a decimal integer.
    int versionNumber() const;
    bool isSilent() const { return silent == QLatin1String("true"); }
    // The archive size; -1 when it is not a decimal integer.
    qint64 sizeNumber() const;
    // What the publisher signs: os, version and sha256 joined by line feeds.
    QByteArray signedMessage() const;
};
