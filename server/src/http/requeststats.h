// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// What a handler learned about the request on its own thread (the body bytes
// it read, the file it stored), picked up by the request log afterwards.
class RequestStats {
public:
    // Called when a request's headers have arrived.
    static void reset();
    static int64_t startMilliseconds();
    // Called once the request is logged.
    static void clear();
    static void addBodyBytes(uint64_t n);
    static uint64_t bodyBytes();
    // The server supplied "Content-Length: 0" for a request that had no length.
    static void setLengthSupplied();
    static bool lengthSupplied();
    static void setFile(const std::string& json);
    static const std::string& file();
};
