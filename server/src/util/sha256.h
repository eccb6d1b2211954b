// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

struct evp_md_ctx_st;

// Incremental SHA-256 for data that arrives in pieces (uploads).
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(const char* data, size_t length);
    std::string hex();

private:
    evp_md_ctx_st* ctx_;
};
