// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/updateverifier.h"

#include "update/updatemanifest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>

#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <memory>
#include <type_traits>

namespace {

// Strict base64 (padding required); empty on any other character.
QByteArray decodeBase64(const QString& text)
{
    // Any character outside the strict alphabet makes the decoding fail, which returns an empty
    // array. toLatin1 turns other characters into '?', which also fails.
    const auto result = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

// The few crypto library functions a signature check needs. The library is
// loaded when an update is first checked, not with the program: most runs
// never check a signature, and loading it costs more than a megabyte.
struct Crypto {
    // Each field takes the exact type of the function declared in the OpenSSL headers, so every
    // call is checked against the real signature.
    decltype(&EVP_PKEY_new_raw_public_key) newRawPublicKey = nullptr;
    decltype(&EVP_PKEY_free) freeKey = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestVerifyInit) verifyInit = nullptr;
    decltype(&EVP_DigestVerify) verify = nullptr;

    // Null when the library or one of its functions is missing.
    static const Crypto* get()
    {
        // A function-local static, so load() runs once even when several threads call get(). A
        // failed load stays null and is never tried again.
        static const Crypto* loaded = load();
        return loaded;
    }

private:
    static const Crypto* load()
    {
        // The library is found by the base name "crypto" and the major version of the headers
        // compiled against. For example, major 3 loads libcrypto.so.3 on Linux.
        static QLibrary library(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
        static Crypto crypto;
        // The lambda casts the untyped address from resolve() to the type of the field it fills,
        // and reports whether the symbol was found.
        const auto resolve = [](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.resolve(name));
            return function != nullptr;
        };
        // The && chain stops at the first missing function, and any missing function makes get()
        // return null.
        const bool complete = library.load() &&
                              resolve(crypto.newRawPublicKey, "EVP_PKEY_new_raw_public_key") &&
                              resolve(crypto.freeKey, "EVP_PKEY_free") &&
                              resolve(crypto.newContext, "EVP_MD_CTX_new") &&
                              resolve(crypto.freeContext, "EVP_MD_CTX_free") &&
                              resolve(crypto.verifyInit, "EVP_DigestVerifyInit") &&
                              resolve(crypto.verify, "EVP_DigestVerify");
        return complete ? &crypto : nullptr;
    }
};

} // namespace

// Ed25519 keys are 32 bytes and signatures 64, so other sizes fail before the library is called.
// Ed25519 hashes internally, so no digest is passed. EVP_DigestVerify returns 1 only for a valid
// signature.
bool UpdateVerifier::verifySignature(const QByteArray& publicKey, const QByteArray& message,
                                     const QByteArray& signature)
{
    const Crypto* crypto = Crypto::get();
    if (!crypto || publicKey.size() != 32 || signature.size() != 64)
        return false;
    // Each unique_ptr carries the library's own free function, so the key and context are released
    // on every return.
    std::unique_ptr<EVP_PKEY, decltype(crypto->freeKey)> key(
        crypto->newRawPublicKey(EVP_PKEY_ED25519, nullptr,
                                reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                static_cast<size_t>(publicKey.size())),
        crypto->freeKey);
    std::unique_ptr<EVP_MD_CTX, decltype(crypto->freeContext)> ctx(crypto->newContext(),
                                                                   crypto->freeContext);
    if (!key || !ctx)
        return false;
    if (crypto->verifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) <= 0)
        return false;
    return crypto->verify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                          static_cast<size_t>(signature.size()),
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<size_t>(message.size())) == 1;
}

// Returns lower-case hex, or an empty array when the file cannot be read. An empty result never
// equals a 64-character checksum.
QByteArray UpdateVerifier::fileSha256(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// Returns an empty string to accept the manifest, otherwise a reason that fits after "refused: ".
// The key is checked first, so a missing key refuses every update whatever the manifest says.
QString UpdateVerifier::checkManifest(const UpdateManifest& manifest, const QString& os,
                                      const QString& publicKeyBase64)
{
    const QByteArray key = decodeBase64(publicKeyBase64.trimmed());
    if (key.size() != 32)
        return publicKeyBase64.trimmed().isEmpty()
                   ? tr("no update key is configured")
                   : tr("the configured update key is not a valid key");
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    // sizeNumber() gives -1 for a non-decimal size, so this one test refuses both a missing size
    // and a size of zero.
    if (!hex.match(manifest.sha256).hasMatch() || manifest.sizeNumber() <= 0)
        return tr("the update description is incomplete");
    if (manifest.os != os)
        return tr("the update is meant for another system (%1)").arg(manifest.os);
    // The signature covers only os, version and sha256. size and silent are not signed.
    if (!verifySignature(key, manifest.signedMessage(), decodeBase64(manifest.signature)))
        return tr("its signature is not valid for the update key");
    return {};
}

// The size is compared first because it costs a stat, and the hash costs a full read of the file.
QString UpdateVerifier::checkArchive(const QString& path, const UpdateManifest& manifest)
{
    if (QFileInfo(path).size() != manifest.sizeNumber())
        return tr("the downloaded archive does not have the published size");
    // Both sides are lower-case hex: checkManifest accepted only lower-case and toHex produces
    // lower-case.
    if (fileSha256(path) != manifest.sha256.toLatin1())
        return tr("the downloaded archive does not match its published checksum");
    return {};
}
