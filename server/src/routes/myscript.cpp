// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-in area's script: served from this server (the pages' policy
// allows no other and no inline script) and only adding to pages that work
// without it.
#include "routes/myarea.h"

#include "routes/pages.h"
#include "util/text.h"

#include <httplib.h>

namespace myarea {
namespace {

// Everything here only adds to the page: the 'js' class and the removal of 'js-only' reveal what
// needs script. One listener on the document handles copy buttons, so buttons added later by
// uploads work too. Each upload sends csrf and the three rules only when they are filled, always
// before the file, with Accept: application/json. Success is the string 'true', and the link is
// reply.fileurl. In the gallery, a plain left click on a delete or edit link is handled in place.
// Modified or other clicks keep normal navigation, and any failed step sends the browser to the
// link itself.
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

// Upload: each picked or dropped file on its own request, with its
// progress, and its link as soon as it is stored.
const form = document.getElementById('upload');
if (form) {
  const list = document.getElementById('uploads');
  const copyText = form.dataset.copy;
  const send = (file) => {
    const item = document.createElement('li');
    const name = document.createElement('span');
    name.textContent = file.name + ' ';
    const bar = document.createElement('progress');
    bar.max = 1;
    bar.value = 0;
    item.append(name, bar);
    list.append(item);
    const data = new FormData();
    for (const field of ['csrf', 'expires_in', 'max_views', 'password']) {
      const input = form.elements[field];
      if (input && input.value) data.append(field, input.value);
    }
    data.append('file', file, file.name);
    const request = new XMLHttpRequest();
    request.open('POST', form.action);
    request.setRequestHeader('Accept', 'application/json');
    request.upload.onprogress = (event) => {
      if (event.lengthComputable) bar.value = event.loaded / event.total;
    };
    const failed = (text) => {
      bar.remove();
      const error = document.createElement('span');
      error.className = 'error';
      error.textContent = text;
      item.append(error);
    };
    request.onload = () => {
      let reply = {};
      try { reply = JSON.parse(request.responseText); } catch (e) { /* shown below */ }
      if (reply.success !== 'true') return failed(reply.error || 'HTTP ' + request.status);
      bar.remove();
      const link = document.createElement('a');
      link.className = 'uploaded';
      link.href = reply.fileurl;
      link.textContent = reply.fileurl;
      const copy = document.createElement('button');
      copy.type = 'button';
      copy.className = 'copy';
      copy.dataset.link = reply.fileurl;
      copy.textContent = copyText;
      item.append(link, ' ', copy);
    };
    request.onerror = () => failed('HTTP ' + request.status);
    request.send(data);
  };
  const picker = form.elements.file;
  const sendAll = (files) => { for (const file of files) send(file); };
  picker.required = false;
  picker.addEventListener('change', () => { sendAll(picker.files); picker.value = ''; });
  form.addEventListener('submit', (event) => { event.preventDefault(); sendAll(picker.files); });
  form.addEventListener('dragover', (event) => { event.preventDefault(); form.classList.add('over'); });
  form.addEventListener('dragleave', () => form.classList.remove('over'));
  form.addEventListener('drop', (event) => {
    event.preventDefault();
    form.classList.remove('over');
    sendAll(event.dataTransfer.files);
  });
}

// Delete and edit in place: the question or the form of the file's own page
// is fetched into its tile and sent from there; the answer removes the tile
// or puts the file's new one in its place. Whatever goes wrong on the way
// falls back to that page.
const gallery = document.getElementById('gallery');
if (gallery) {
  const count = document.getElementById('count');
  const showError = (panel, text) => {
    let line = panel.querySelector('p.error');
    if (!line) {
      line = document.createElement('p');
      line.className = 'error';
      panel.prepend(line);
    }
    line.textContent = text;
  };
  const open = async (tile, link) => {
    const answer = await fetch(link.href, {credentials: 'same-origin'});
    if (!answer.ok || answer.redirected) throw new Error('no page');
    const page = new DOMParser().parseFromString(await answer.text(), 'text/html');
    const main = page.querySelector('main');
    const form = main && main.querySelector('form.confirm');
    if (!form) throw new Error('no form');
    const panel = document.createElement('div');
    panel.className = 'panel';
    for (const part of Array.from(main.children))
      if (part.tagName !== 'NAV' && part.tagName !== 'H1') panel.append(document.adoptNode(part));
    for (const old of tile.querySelectorAll('.panel')) old.remove();
    tile.append(panel);
    form.action = link.href;
    const cancel = form.querySelector('a');
    if (cancel) cancel.addEventListener('click', (event) => { event.preventDefault(); panel.remove(); });
    form.addEventListener('submit', async (event) => {
      event.preventDefault();
      let reply = {};
      try {
        const sent = await fetch(link.href, {method: 'POST', credentials: 'same-origin',
                                             headers: {'Accept': 'application/json'},
                                             body: new URLSearchParams(new FormData(form))});
        reply = await sent.json();
      } catch (e) { /* the page below */ }
      if (reply.success === 'true' && reply.tile) {
        const fresh = document.createElement('template');
        fresh.innerHTML = reply.tile;
        for (const el of fresh.content.querySelectorAll('.js-only')) el.classList.remove('js-only');
        tile.replaceWith(fresh.content);
      } else if (reply.success === 'true') {
        tile.remove();
        if (count) count.textContent = count.textContent.replace(/\d+/, (n) => Math.max(0, n - 1));
      } else if (reply.error) {
        showError(panel, reply.error);
      } else {
        location.href = link.href;
      }
    });
    const first = form.querySelector('select, input:not([type=hidden]), button');
    if (first) first.focus();
  };
  gallery.addEventListener('click', (event) => {
    const link = event.target.closest('a.delete, a.edit');
    if (!link || event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey) return;
    event.preventDefault();
    open(link.closest('.tile'), link).catch(() => { location.href = link.href; });
  });
}
)JS";

} // namespace

// Builds the upload form that the script above takes over. The script looks for the ids "upload"
// and "uploads", the data-copy button text, and the field names csrf, expires_in, max_views,
// password and file. Without script it is a plain multipart post whose file input is required; the
// script clears required because it sends the files itself.
std::string uploadForm(const Area& area, const WebSession& web)
{
    // Every label and the copy text are looked up in the area's language. The script copies the
    // rule fields into its own request before the file, which keeps the order the server reads
    // them in.
    const std::string& lang = area.lang;
    // The rules come before the file: the server reads them as the body
    // streams in.
    return "<form id=\"upload\" class=\"drop\" method=\"post\" enctype=\"multipart/form-data\" "
           "action=\"" +
           text::htmlEscape(area.url("upload/")) + "\" data-copy=\"" +
           pages::say(lang, "Copy link") + "\">" + pages::hidden("csrf", web.csrf) +
           "<div class=\"bar\"><label for=\"expires_in\">" + pages::say(lang, "Expires") +
           "</label>" + expirySelect(lang, false) + "<label for=\"max_views\">" +
           pages::say(lang, "View limit") +
           "</label><input id=\"max_views\" name=\"max_views\" type=\"number\" min=\"1\">" +
           "<label for=\"upload_password\">" + pages::say(lang, "Password") +
           "</label><input id=\"upload_password\" name=\"password\" type=\"password\" "
           "autocomplete=\"new-password\"></div><p><input type=\"file\" name=\"file\" "
           "id=\"pick\" multiple required> <button type=\"submit\">" +
           pages::say(lang, "Upload") + "</button> <span class=\"js-only\">" +
           pages::say(lang, "or drop files here") + "</span></p><ul id=\"uploads\"></ul></form>";
}

// Serves the script at one fixed path, so pages can load it as an external file.
void registerMyScript(httplib::Server& server)
{
    // The handler ignores the request: the body is the same for everyone and holds nothing from
    // the session.
    server.Get("/my/area.js", [](const httplib::Request&, httplib::Response& res) {
        // no-cache lets browsers store the script but makes them check it with the server before
        // each use, so a changed script reaches pages without a stale copy.
        res.set_header("Cache-Control", "no-cache");
        // sizeof counts the array's terminating NUL, so one is subtracted to send only the
        // script's characters.
        res.set_content(kScript, sizeof kScript - 1, "text/javascript; charset=utf-8");
    });
}

} // namespace myarea
