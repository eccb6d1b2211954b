// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>
#include <vector>

// The parts of the message catalogue (util/messages.cpp reads them all):
// English text, then its Russian and German.
namespace messages {

struct Translation {
    const char* ru;
    const char* de;
};

using CatalogueEntry = std::pair<const char*, Translation>;

// The web site's own texts: titles, labels, buttons, paragraphs. Some hold
// trusted markup around "{1}" marks; arguments are escaped by the caller.
const std::vector<CatalogueEntry>& pageTexts();

} // namespace messages
