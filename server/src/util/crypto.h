// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Small wrappers over libsodium and OpenSSL: random values, encodings, hashes,
// password hashing and the Ed25519 update signatures.
namespace crypto {

bool init();

std::string randomBytes(size_t n);
// 2*n lower-case hex digits from n random bytes.
std::string randomHex(size_t n);
// Text from the given alphabet, each character chosen uniformly.
std::string randomText(size_t length, const std::string& alphabet);

std::string toHex(const std::string& bytes);
bool fromHex(const std::string& hex, std::string& bytes);
bool isLowerHex(const std::string& s, size_t length);
std::string base64Encode(const std::string& bytes);
bool base64Decode(const std::string& text, std::string& bytes);

std::string sha256(const std::string& data);
std::string sha256Hex(const std::string& data);
std::string md5Hex(const std::string& data);

bool constantTimeEqual(const std::string& a, const std::string& b);

// Argon2id in libsodium's encoded form (parameters and salt included).
std::string passwordHash(const std::string& secret);
bool passwordVerify(const std::string& encoded, const std::string& secret);

struct Ed25519Keys {
    std::string privatePem; // PKCS#8
    std::string publicPem;  // SubjectPublicKeyInfo
    std::string publicRaw;  // 32 bytes
};
bool ed25519Generate(Ed25519Keys& keys);
bool ed25519Sign(const std::string& privatePem, const std::string& message, std::string& signature,
                 std::string& error);
bool ed25519PublicFromPrivate(const std::string& privatePem, std::string& publicRaw);
bool ed25519Verify(const std::string& publicRaw, const std::string& message,
                   const std::string& signature);

} // namespace crypto
