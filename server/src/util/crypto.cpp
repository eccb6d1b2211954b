// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/crypto.h"

#include "util/text.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sodium.h>

#include <memory>

namespace crypto {

bool init()
{
    // libsodium must be initialised before the other functions use it. A repeated call returns 1,
    // which still counts as success; only a negative result is failure.
    return sodium_init() >= 0;
}

std::string randomBytes(size_t n)
{
    // Fills all n bytes; n == 0 gives an empty string.
    std::string out(n, '\0');
    randombytes_buf(out.data(), n);
    return out;
}

std::string randomHex(size_t n)
{
    return toHex(randomBytes(n));
}

std::string randomText(size_t length, const std::string& alphabet)
{
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i)
        out += alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
    return out;
}

std::string toHex(const std::string& bytes)
{
    // One extra byte holds the NUL that sodium_bin2hex writes, and it is dropped afterwards: 3
    // bytes give 6 lower-case digits.
    std::string out(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                   bytes.size());
    out.pop_back();
    return out;
}

// Odd lengths fail. Decoding stops at the first character that is not hex, and the end and length
// tests turn that into failure: "0a1g" fails instead of giving one byte.
bool fromHex(const std::string& hex, std::string& bytes)
{
    if (hex.size() % 2)
        return false;
    std::string out(hex.size() / 2, '\0');
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), hex.data(),
                       hex.size(), nullptr, &length, &end) != 0 ||
        end != hex.data() + hex.size() || length != out.size())
        return false;
    bytes = std::move(out);
    return true;
}

bool isLowerHex(const std::string& s, size_t length)
{
    // Upper-case digits are refused, matching what toHex produces.
    if (s.size() != length)
        return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string base64Encode(const std::string& bytes)
{
    // The encoded length counts a trailing NUL, and resizing at the first NUL drops it. Example: 3
    // bytes encode to 4 characters.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.find('\0'));
    return out;
}

bool base64Decode(const std::string& text, std::string& bytes)
{
    // Decoded data is never longer than its text, so text.size() bytes suffice. Spaces, CR and LF
    // are skipped, and the buffer is cut to the decoded length.
    bytes.assign(text.size(), '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), " \r\n", &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return false;
    bytes.resize(length);
    return true;
}

static std::string digest(const EVP_MD* md, const std::string& data)
{
    // EVP_MAX_MD_SIZE fits any digest; length gives the real size, 32 bytes for SHA-256 and 16 for
    // MD5.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), out, &length, md, nullptr);
    return std::string(reinterpret_cast<char*>(out), length);
}

std::string sha256(const std::string& data)
{
    // Returns the raw 32 bytes, not hex.
    return digest(EVP_sha256(), data);
}

std::string sha256Hex(const std::string& data)
{
    return toHex(sha256(data));
}

std::string md5Hex(const std::string& data)
{
    return toHex(digest(EVP_md5(), data));
}

bool constantTimeEqual(const std::string& a, const std::string& b)
{
    // Different sizes return false at once. For equal sizes, the time sodium_memcmp takes does not
    // depend on where the bytes differ.
    if (a.size() != b.size())
        return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string passwordHash(const std::string& secret)
{
    char out[crypto_pwhash_STRBYTES];
    // Argon2id with libsodium's interactive limits. On failure the empty string comes back, which
    // passwordVerify refuses.
    if (crypto_pwhash_str_alg(out, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::string();
    return out;
}

bool passwordVerify(const std::string& encoded, const std::string& secret)
{
    if (encoded.empty())
        return false;
    return crypto_pwhash_str_verify(encoded.c_str(), secret.data(), secret.size()) == 0;
}

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

static std::string bioText(BIO* bio)
{
    // Copies what a memory BIO holds; the BIO keeps ownership of its buffer.
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(length));
}

static PKey readPrivate(const std::string& pem)
{
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    PKey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    // Keys of any other type are dropped, so callers get null both for unreadable PEM and for keys
    // that are not Ed25519.
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

bool ed25519Generate(Ed25519Keys& keys)
{
    EVP_PKEY* raw = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 || EVP_PKEY_keygen(ctx.get(), &raw) <= 0)
        return false;
    // The PKey takes ownership only after key generation has succeeded.
    PKey key(raw, EVP_PKEY_free);
    Bio priv(BIO_new(BIO_s_mem()), BIO_free), pub(BIO_new(BIO_s_mem()), BIO_free);
    // The private key is written as unencrypted PKCS#8 PEM (no cipher) and the public key as
    // SubjectPublicKeyInfo PEM.
    if (!PEM_write_bio_PrivateKey(priv.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) ||
        !PEM_write_bio_PUBKEY(pub.get(), key.get()))
        return false;
    keys.privatePem = bioText(priv.get());
    keys.publicPem = bioText(pub.get());
    size_t length = 32;
    keys.publicRaw.assign(32, '\0');
    // Ed25519 public keys are exactly 32 bytes; any other reported length fails.
    if (EVP_PKEY_get_raw_public_key(
            key.get(), reinterpret_cast<unsigned char*>(keys.publicRaw.data()), &length) <= 0 ||
        length != 32)
        return false;
    return true;
}

bool ed25519PublicFromPrivate(const std::string& privatePem, std::string& publicRaw)
{
    // Yields the same 32 raw bytes as publicRaw from ed25519Generate, so a stored private key can
    // be compared with a published public key.
    PKey key = readPrivate(privatePem);
    if (!key)
        return false;
    size_t length = 32;
    publicRaw.assign(32, '\0');
    return EVP_PKEY_get_raw_public_key(
               key.get(), reinterpret_cast<unsigned char*>(publicRaw.data()), &length) > 0 &&
           length == 32;
}

bool ed25519Sign(const std::string& privatePem, const std::string& message, std::string& signature,
                 std::string& error)
{
    PKey key = readPrivate(privatePem);
    if (!key) {
        error = "not an Ed25519 private key in PEM form";
        return false;
    }
    MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t length = 64;
    signature.assign(64, '\0');
    // Ed25519 takes no separate digest, so the digest argument is null and the whole message is
    // signed in one EVP_DigestSign call. The signature is 64 bytes, and length reports the size
    // actually written.
    if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) <= 0 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) <= 0) {
        error = "signing failed";
        return false;
    }
    signature.resize(length);
    return true;
}

bool ed25519Verify(const std::string& publicRaw, const std::string& message,
                   const std::string& signature)
{
    // A public key that does not load, such as one that is not 32 bytes, gives false.
    PKey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                         reinterpret_cast<const unsigned char*>(publicRaw.data()),
                                         publicRaw.size()),
             EVP_PKEY_free);
    if (!key)
        return false;
    MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Only a result of exactly 1 counts as valid; errors and bad signatures both give false.
    return EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) > 0 &&
           EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

} // namespace crypto
