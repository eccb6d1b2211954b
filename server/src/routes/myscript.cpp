// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-in area's script: served from this server (the pages' policy
// allows no other and no inline script) and only adding to pages that work
// without it.
#include "routes/myarea.h"

#include <httplib.h>

namespace myarea {
namespace {

const char kScript[] = R"JS('use strict';
document.documentElement.classList.add('js');
for (const el of document.querySelectorAll('.js-only')) el.classList.remove('js-only');

// Copy link: the file's address to the clipboard.
document.addEventListener('click', (event) => {
  const button = event.target.closest('button.copy');
  if (!button) return;
  const done = () => { const text = button.textContent; button.textContent = '\u2713';
                       setTimeout(() => { button.textContent = text; }, 1200); };
  if (navigator.clipboard) navigator.clipboard.writeText(button.dataset.link).then(done, () => {});
});
)JS";

} // namespace

std::string uploadForm(const Area&, const WebSession&)
{
    return std::string();
}

void registerMyScript(httplib::Server& server)
{
    server.Get("/my/area.js", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-cache");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_content(kScript, sizeof kScript - 1, "text/javascript; charset=utf-8");
    });
}

} // namespace myarea
