// SPDX-License-Identifier: GPL-3.0-or-later
// The cloud server's text helpers on outside text: query and form decoding,
// percent-decoding, UTF-8 repair, file names, media types, Content-Length
// values and push identifiers. Besides memory and undefined-behaviour
// faults it checks what the server relies on: repaired text stays valid,
// names carry no directories or control characters, header values stay on
// one line and HTML has no markup left.
#include "http/httpframing.h"
#include "service/pushhub.h"
#include "util/pushchannels.h"
#include "util/text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkUtf8(const std::string& s)
{
    require(text::sanitizeUtf8(s) == s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    for (bool plus : {false, true}) {
        text::percentDecode(input, plus);
        for (const text::QueryPair& pair : text::queryPairs(input, plus))
            require(pair.raw.size() <= input.size());
    }
    const auto form = text::parseForm(input);
    const auto query = text::parseQuery(input);
    text::formValue(query, "identifier");
    require(text::percentDecode(text::urlEncode(input), false) == input);

    const std::string clean = text::sanitizeUtf8(input);
    checkUtf8(clean);
    for (size_t limit : {size_t(0), size_t(1), size_t(3), size / 2}) {
        const std::string cut = text::truncateUtf8(clean, limit);
        checkUtf8(cut);
        require(cut.size() <= limit);
    }

    const std::string name = text::sanitizeFilename(input);
    require(!name.empty() && name.size() <= 255);
    checkUtf8(name);
    for (char c : name)
        require(c != '/' && c != '\\' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    const std::string disposition = text::contentDisposition(false, name);
    require(disposition.find_first_of("\r\n") == std::string::npos);

    const std::string escaped = text::htmlEscape(input);
    require(escaped.find_first_of("<>\"'") == std::string::npos);

    const std::string mime = text::normalizeMime(input);
    require(mime.empty() || text::normalizeMime(mime) == mime);
    text::mimeForName(input);

    require(text::collapseSlashes(input).find("//") == std::string::npos);
    text::split(input, ',');
    int64_t number = 0;
    text::parseInt64(input, number);

    uint64_t length = 0;
    if (framing::parseLength(input, length))
        require(text::isDigits(input) && std::to_string(length).size() <= input.size());

    const PushHub::Poll poll = PushHub::parseIdentifier(input);
    require(poll.direct.size() + poll.broadcast.size() <= 16);
    const std::string redacted = pushchannels::redact(input);
    (void)redacted;
    return 0;
}
