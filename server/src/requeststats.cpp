// SPDX-License-Identifier: GPL-3.0-or-later
#include "requeststats.h"

namespace {
// thread_local: each worker thread has its own count and file JSON, and requests on other threads
// never see them; reset() empties both.
thread_local uint64_t bodyBytesRead = 0;
thread_local std::string fileJson;
} // namespace

void RequestStats::reset()
{
    bodyBytesRead = 0;
    fileJson.clear();
}

void RequestStats::addBodyBytes(uint64_t n)
{
    bodyBytesRead += n;
}

uint64_t RequestStats::bodyBytes()
{
    return bodyBytesRead;
}

void RequestStats::setFile(const std::string& json)
{
    fileJson = json;
}

const std::string& RequestStats::file()
{
    return fileJson;
}
