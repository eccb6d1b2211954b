// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/requeststats.h"

#include <chrono>

namespace {
// Each worker thread holds its own copies, so a handler and the logger on the same thread share
// them without locking; reset() before routing and clear() after logging bound one request.
thread_local uint64_t bodyBytesRead = 0;
thread_local std::string fileJson;
thread_local int64_t started = 0;
thread_local bool supplied = false;

int64_t nowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

void RequestStats::reset()
{
    bodyBytesRead = 0;
    fileJson.clear();
    supplied = false;
    started = nowMilliseconds();
}

void RequestStats::clear()
{
    bodyBytesRead = 0;
    fileJson.clear();
    supplied = false;
    started = 0;
}

int64_t RequestStats::startMilliseconds()
{
    // Zero means reset() did not run for this request, so the current time is returned instead.
    return started ? started : nowMilliseconds();
}

void RequestStats::addBodyBytes(uint64_t n)
{
    bodyBytesRead += n;
}

uint64_t RequestStats::bodyBytes()
{
    return bodyBytesRead;
}

void RequestStats::setLengthSupplied()
{
    supplied = true;
}

bool RequestStats::lengthSupplied()
{
    return supplied;
}

void RequestStats::setFile(const std::string& json)
{
    fileJson = json;
}

const std::string& RequestStats::file()
{
    return fileJson;
}
