// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The server's messages to people in their language: English, Russian or
// German. The English text is the key; a text without a translation, or a
// language other than those, stays English. "{1}", "{2}" ... in a text are
// replaced by the arguments in order.
namespace httplib {
struct Request;
}

namespace messages {

// The language a request asks for: its "lang" value where it has one (the
// app sends it), else its Accept-Language header.
std::string requestLanguage(const httplib::Request& req);
// The language of a web page: its path's language prefix ("de" of
// "/de/faq/") where it has one, else the Accept-Language header.
std::string pageLanguage(const httplib::Request& req, const std::string& prefix);
// "ru", "de" or "en" from a request's "lang" value ("RU", "de-AT" too).
std::string language(const std::string& lang);
// The first of ru, de and en that an Accept-Language header names, by its
// order and weights; "en" when it names none.
std::string fromAcceptLanguage(const std::string& header);

std::string say(const std::string& lang, const std::string& english,
                const std::vector<std::string>& args = {});

// Counted texts with each language's plural forms.
std::string retryIn(const std::string& lang, int seconds);
// "10 minutes", "10 минут", "10 Minuten"; "5 seconds" and so on.
std::string minutes(const std::string& lang, int count);
std::string seconds(const std::string& lang, int count);
std::string usage(const std::string& lang, int64_t files, const std::string& used,
                  const std::string& quota);

} // namespace messages
