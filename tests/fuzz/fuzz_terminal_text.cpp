// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes from the running copy as the launcher and the application print
// them to a terminal: nothing but line ends, tabs and printable UTF-8
// comes out, and text that is all of that comes out unchanged.
#include "core/instancesocket.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string in(reinterpret_cast<const char*>(data), size);
    const std::string out = InstanceSocket::terminalText(in);
    for (size_t i = 0; i < out.size();) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f)
                std::abort();
            ++i;
            continue;
        }
        const int follow = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        if (follow < 0 || i + size_t(follow) >= out.size() ||
            (c == 0xc2 && static_cast<unsigned char>(out[i + 1]) < 0xa0))
            std::abort();
        i += size_t(follow) + 1;
    }
    // Printing it again changes nothing.
    if (InstanceSocket::terminalText(out) != out)
        std::abort();
    return 0;
}
