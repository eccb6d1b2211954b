// SPDX-License-Identifier: GPL-3.0-or-later
#include "routes/pages.h"

#include "util/messages.h"
#include "util/text.h"

namespace pages {

namespace {

const char kStyle[] =
    "body{font-family:system-ui,sans-serif;margin:0;background:#f3f4f7;color:#222}"
    "header{background:#2b3a55;color:#fff;padding:14px 24px;font-size:20px}"
    "main{max-width:640px;margin:24px auto;background:#fff;padding:24px 32px;border-radius:10px;"
    "box-shadow:0 1px 4px rgba(0,0,0,.1)}"
    "label{display:block;margin:12px 0 4px}input{width:100%;padding:8px;box-sizing:border-box}"
    "button{margin-top:16px;padding:8px 20px}.error{background:#fde8e8;padding:10px}"
    ".info{background:#e8f0fd;padding:10px}.code{font-size:32px;letter-spacing:4px;"
    "font-family:monospace;padding:12px;background:#eef;display:inline-block}"
    "footer{text-align:center;color:#888;font-size:12px;margin:16px}";

} // namespace

std::string layout(const std::string& lang, const std::string& title, const std::string& body)
{
    const std::string code = messages::language(lang);
    return "<!DOCTYPE html>\n<html lang=\"" + code +
           "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width, initial-scale=1\"><title>" +
           text::htmlEscape(title) + " - Zorvane Cloud</title><style>" + kStyle +
           "</style></head><body><header>Zorvane Cloud</header><main><h1>" +
           text::htmlEscape(title) + "</h1>\n" + body + "\n</main><footer>" +
           text::htmlEscape(messages::say(code, "Self-hosted Zorvane Cloud server")) +
           "</footer></body></html>\n";
}

std::string errorPage(const std::string& lang, int status, const std::string& message,
                      const std::vector<std::string>& args)
{
    return layout(lang, messages::say(lang, "Error {1}", {std::to_string(status)}),
                  "<p>" + text::htmlEscape(messages::say(lang, message, args)) + "</p>");
}

std::string say(const std::string& lang, const std::string& english,
                const std::vector<std::string>& args)
{
    return text::htmlEscape(messages::say(lang, english, args));
}

std::string sayMarkup(const std::string& lang, const std::string& english,
                      const std::vector<std::string>& escapedArgs)
{
    return messages::say(lang, english, escapedArgs);
}

std::string field(const std::string& label, const std::string& name, const std::string& type,
                  const std::string& value, const std::string& extra)
{
    return "<label for=\"" + name + "\">" + text::htmlEscape(label) + "</label><input id=\"" +
           name + "\" name=\"" + name + "\" type=\"" + type + "\" value=\"" +
           text::htmlEscape(value) + "\" " + extra + ">\n";
}

std::string hidden(const std::string& name, const std::string& value)
{
    return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + text::htmlEscape(value) +
           "\">\n";
}

std::string notice(const std::string& cssClass, const std::string& escapedText)
{
    return "<p class=\"" + cssClass + "\">" + escapedText + "</p>\n";
}

} // namespace pages
