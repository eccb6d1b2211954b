// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/sha256.h"

#include "util/crypto.h"

#include <openssl/evp.h>

Sha256::Sha256() : ctx_(EVP_MD_CTX_new())
{
    // Set up once for SHA-256, so each object hashes a single stream.
    EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr);
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(ctx_);
}

void Sha256::update(const char* data, size_t length)
{
    EVP_DigestUpdate(ctx_, data, length);
}

std::string Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Finalizes the context, so hex is called once, after the last update.
    EVP_DigestFinal_ex(ctx_, digest, &length);
    return crypto::toHex(std::string(reinterpret_cast<char*>(digest), length));
}
