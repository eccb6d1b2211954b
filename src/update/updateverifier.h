// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

struct UpdateManifest;

// Decides whether a published update may be installed. Each check returns
// why it may not, for a person to read, or an empty string when it may.
class UpdateVerifier {
    Q_DECLARE_TR_FUNCTIONS(UpdateVerifier)
public:
    // Before anything is downloaded: the manifest is complete, meant for
    // this system (os) and signed with the update key (base64 of the raw
    // 32-byte Ed25519 public key).
    static QString checkManifest(const UpdateManifest& manifest, const QString& os,
                                 const QString& publicKeyBase64);
    // The downloaded archive has the published size and SHA-256.
    static QString checkArchive(const QString& path, const UpdateManifest& manifest);

    // Ed25519 (pure) verification of message against signature.
    static bool verifySignature(const QByteArray& publicKey, const QByteArray& message,
                                const QByteArray& signature);
    // Lower-case hex SHA-256 of a file; empty when it cannot be read.
    static QByteArray fileSha256(const QString& path);
};
