#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The signed-in web area in a real browser: Chromium (headless, driven by
Selenium) against zorvane-cloud on 127.0.0.1, once on SQLite and once on a
PostgreSQL cluster of the test's own. One browser session per database.

    tst_webarea.py ZORVANE_CLOUD_BINARY [--screenshots DIR]

Exits 77 (a skip) when Chromium or its driver is not installed."""

import argparse
import hashlib
import http.client
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import traceback
import urllib.parse
import zlib

SKIP = 77
PG_BIN = os.environ.get("ZORVANE_PG_BINDIR", "/usr/lib/postgresql/15/bin")
PASSWORD = "secret-pass1"
HOSTILE = '<img src=x onerror="document.title=1">&amp;.txt'


class Failure(Exception):
    pass


def sanitizer_fault(text):
    """Whether a sanitized build's program reported a fault."""
    return any(mark in text for mark in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                         "runtime error:"))


def check(condition, message):
    if not condition:
        raise Failure(message)


def recording(width, height):
    """A one-second H.264 MP4 of a plain blue, made by ffmpeg; None without it."""
    if not shutil.which("ffmpeg"):
        return None
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "clip.mp4")
        subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                        f"color=c=0x2050d0:s={width}x{height}:d=1:r=5", "-pix_fmt", "yuv420p",
                        "-c:v", "libx264", path], check=True, timeout=120)
        with open(path, "rb") as f:
            return f.read()


def png(width, height, rgb):
    """A small PNG of one colour."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Postgres:
    """initdb and pg_ctl in a temporary folder, reached by its socket only
    (as nobody when run as root, as the C++ tests do)."""

    def __init__(self, root):
        self.root = os.path.join(root, "pg")
        self.data = os.path.join(self.root, "data")
        self.socket = os.path.join(self.root, "socket")
        os.makedirs(self.data)
        os.makedirs(self.socket)
        os.chmod(root, 0o755)
        os.chmod(self.root, 0o755)
        self.as_root = os.geteuid() == 0
        if self.as_root:
            for path in (self.data, self.socket):
                shutil.chown(path, "nobody", "nogroup")
        self.running = False

    def run(self, program, *args):
        command = [os.path.join(PG_BIN, program), *args]
        if self.as_root:
            command = ["runuser", "-u", "nobody", "--", *command]
        done = subprocess.run(command, cwd=self.root, capture_output=True, text=True, timeout=120)
        check(done.returncode == 0, f"{program} failed: {done.stdout}{done.stderr}")

    def start(self):
        check(os.path.exists(os.path.join(PG_BIN, "initdb")),
              f"PostgreSQL 15 is not installed ({PG_BIN})")
        self.run("initdb", "-D", self.data, "-U", "zorvane", "--auth=trust", "-E", "UTF8",
                 "--no-locale", "--no-sync")
        options = (f"-c listen_addresses='' -k {self.socket} -c fsync=off"
                   " -c synchronous_commit=off -c full_page_writes=off")
        self.run("pg_ctl", "-D", self.data, "-l", os.path.join(self.data, "server.log"), "-o",
                 options, "-w", "-t", "120", "start")
        self.running = True
        self.run("psql", "-X", "-q", "-d", self.url("postgres"), "-c", "CREATE DATABASE webarea")
        return self.url("webarea")

    def url(self, database):
        return f"postgresql://zorvane@/{database}?host={self.socket}"

    def stop(self):
        if self.running:
            self.running = False
            self.run("pg_ctl", "-D", self.data, "-m", "immediate", "-w", "stop")


class Server:
    """zorvane-cloud serve on a free port of 127.0.0.1."""

    def __init__(self, binary, root, database, extra=()):
        self.binary = binary
        self.data = os.path.join(root, "cloud")
        self.database = database
        os.makedirs(self.data)
        extra = (["--database", database] if database else []) + list(extra)
        self.stderr = open(os.path.join(root, "server.err"), "w+")
        self.process = subprocess.Popen(
            [binary, "serve", "--listen", "127.0.0.1:0", "--data", self.data, *extra],
            stdout=subprocess.PIPE, stderr=self.stderr, text=True)
        line = self.process.stdout.readline()
        check(line.startswith("listening on http://127.0.0.1:"), f"no listening line: {line!r}")
        self.base = line.split()[-1]
        self.port = int(self.base.rsplit(":", 1)[1].strip("/"))

    def command(self, *args):
        extra = ["--database", self.database] if self.database else []
        done = subprocess.run([self.binary, *args, "--data", self.data, *extra],
                              capture_output=True, text=True, timeout=60)
        check(done.returncode == 0 and not sanitizer_fault(done.stderr),
              f"{args}: {done.stdout}{done.stderr}")
        return done.stdout

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        connection.request(method, path, body=body, headers=headers or {})
        reply = connection.getresponse()
        data = reply.read()
        connection.close()
        return reply.status, data

    def app_login(self, email, uuid="{web-test}"):
        digest = hashlib.md5((email + "vizovoz" + PASSWORD).encode()).hexdigest()
        query = urllib.parse.urlencode({"email": email, "pass": digest, "uuid": uuid})
        status, body = self.request("GET", "/api/login.php?" + query)
        reply = json.loads(body)
        check(reply.get("success") == "true", f"app sign-in: {body!r}")
        return reply["token"], reply["user_id"]

    def upload(self, session, name, content, mime):
        token, user_id = session
        boundary = "webareatestboundary"
        body = (f"--{boundary}\r\nContent-Disposition: form-data; name=\"file\"; "
                f"filename=\"{name}\"\r\nContent-Type: {mime}\r\n\r\n").encode() + content + \
            f"\r\n--{boundary}--\r\n".encode()
        status, data = self.request(
            "POST", f"/api/upload.php?token={token}&user_id={user_id}", body,
            {"Content-Type": f"multipart/form-data; boundary={boundary}"})
        reply = json.loads(data)
        check(reply.get("success") == "true", f"upload of {name}: {data!r}")
        return reply

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.stderr.seek(0)
        report = self.stderr.read()
        self.stderr.close()
        check(not sanitizer_fault(report), "the server reported a fault:\n" + report)


class Browser:
    def __init__(self, screenshots):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-dev-shm-usage", "--window-size=1280,900",
                         "--lang=en-US", "--no-first-run", "--password-store=basic"):
            options.add_argument(argument)
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")),
                                       options=options)
        self.driver.implicitly_wait(0)
        self.screenshots = screenshots

    def open(self, url):
        self.driver.get(url)

    def find(self, css):
        from selenium.webdriver.common.by import By
        return self.driver.find_elements(By.CSS_SELECTOR, css)

    def one(self, css):
        found = self.find(css)
        check(len(found) == 1, f"{len(found)} elements match {css!r} on {self.driver.current_url}")
        return found[0]

    def wait(self, condition, message, seconds=20):
        from selenium.common.exceptions import WebDriverException
        from selenium.webdriver.support.ui import WebDriverWait

        # While the next page loads, what the condition looks at may be
        # missing or gone: that is "not yet".
        def holds(_):
            try:
                return condition()
            except (Failure, WebDriverException):
                return False
        try:
            WebDriverWait(self.driver, seconds, poll_frequency=0.05).until(holds)
        except Exception:
            raise Failure(message + " (on " + self.driver.current_url + ")")

    def names(self):
        return [el.text for el in self.find("#gallery .tile .name")]

    def shot(self, name):
        if self.screenshots:
            os.makedirs(self.screenshots, exist_ok=True)
            self.driver.save_screenshot(os.path.join(self.screenshots, "web-" + name + ".png"))

    def quit(self):
        self.driver.quit()


def sign_in(browser, base, email, password):
    browser.open(base + "my/")
    browser.one("input[name=email]").send_keys(email)
    browser.one("input[name=password]").send_keys(password)
    browser.one("form button[type=submit]").click()


def run_case(binary, database_name, screenshots):
    root = tempfile.mkdtemp(prefix="zorvane-webarea-")
    postgres = Postgres(root) if database_name == "postgresql" else None
    server = browser = None
    phase = "setup"
    try:
        database = postgres.start() if postgres else ""
        server = Server(binary, root, database)
        base = server.base
        email = "ann@example.com"
        server.command("user", "add", email, PASSWORD)
        session = server.app_login(email)
        # Filler first: the newest files (the page's first) come last.
        for i in range(62):
            server.upload(session, f"note-{i:02}.txt", b"filler %d" % i, "text/plain")
        picture = server.upload(session, "holiday-report.png", png(64, 48, (200, 40, 40)),
                                "image/png")
        video = recording(320, 240)
        clip = server.upload(session, "clip.mp4",
                             video or b"\0\0\0\x18ftypmp42" + b"\0" * 64, "video/mp4")
        hostile = server.upload(session, HOSTILE, b"hostile", "text/plain")
        browser = Browser(screenshots if database_name == "sqlite" else None)
        phase = "sign-in"

        # Signed out, /my/ is the sign-in form; a wrong password is told.
        browser.open(base + "my/")
        check(browser.find("input[name=csrf]"), "the sign-in form carries no token")
        browser.shot("signin")
        sign_in(browser, base, email, "wrong-password")
        browser.wait(lambda: browser.find("p.error"), "a wrong password is not told")
        sign_in(browser, base, email, PASSWORD)
        browser.wait(lambda: browser.find("#gallery"), "no gallery after signing in")
        cookie = browser.driver.get_cookie("zorvane_session")
        check(cookie and cookie["httpOnly"] and cookie.get("sameSite") == "Lax",
              f"the session cookie is not HttpOnly and SameSite=Lax: {cookie}")

        phase = "gallery"
        # Newest first, 60 a page, the pictures' thumbnails loaded.
        names = browser.names()
        check(len(names) == 60, f"{len(names)} files on the first page")
        check(names[:3] == [HOSTILE, "clip.mp4", "holiday-report.png"],
              f"not newest first: {names[:4]}")
        image = browser.one(f"#gallery .tile[data-id='{picture['id']}'] img")
        browser.wait(lambda: browser.driver.execute_script(
            "return arguments[0].complete && arguments[0].naturalWidth > 0", image),
            "the picture's thumbnail did not load")
        check(not browser.find("#gallery .tile[data-id='" + picture["id"] + "'] .icon"),
              "a picture shows an icon")
        if video:
            # A video's tile shows its frame, the picture kept in proportion.
            frame = browser.one(f"#gallery .tile[data-id='{clip['id']}'] img")
            browser.wait(lambda: browser.driver.execute_script(
                "return arguments[0].complete && arguments[0].naturalWidth == 200", frame),
                "the video's thumbnail did not load")
        # A hostile name is text: no element of it, the page's title unchanged.
        check(not browser.find("img[src=x]") and browser.driver.title != "1",
              "a file name became markup")
        browser.shot("gallery")
        browser.one("a[rel=next]").click()
        browser.wait(lambda: len(browser.names()) == 5, "the second page does not hold the rest")
        check(browser.names()[-1] == "note-00.txt", "the oldest file is not last")

        phase = "search"
        search = browser.one("input[name=q]")
        search.clear()
        search.send_keys("REPORT")
        browser.one("form.bar button").click()
        browser.wait(lambda: browser.names() == ["holiday-report.png"],
                     "the search by name does not find the one file")
        for kind, expected in (("videos", ["clip.mp4"]), ("pictures", ["holiday-report.png"])):
            browser.open(base + "my/?kind=" + kind)
            check(browser.names() == expected, f"filter {kind}: {browser.names()}")
        browser.open(base + "my/?kind=other&q=" + urllib.parse.quote("note-0"))
        check(len(browser.names()) == 10, f"other files named note-0: {browser.names()}")

        phase = "edit"
        # The file's own page, as without scripts: its form, then the gallery.
        browser.open(base + f"my/file/{picture['id']}/")
        browser.wait(lambda: browser.find("select[name=expires_in]"), "no edit form")
        from selenium.webdriver.support.ui import Select
        Select(browser.one("select[name=expires_in]")).select_by_value("3600")
        browser.one("input[name=views_left]").send_keys("3")
        browser.shot("edit")
        browser.one("form.confirm button[type=submit]").click()
        browser.wait(lambda: browser.find("#gallery"), "no gallery after saving")
        meta = browser.one(f".tile[data-id='{picture['id']}'] .meta").text
        check("Expires" in meta and "Views left: 3" in meta, f"the new rules are not shown: {meta}")
        # The thumbnail of a view-limited file opens with its key, using no view.
        image = browser.one(f".tile[data-id='{picture['id']}'] img")
        browser.wait(lambda: browser.driver.execute_script(
            "return arguments[0].complete && arguments[0].naturalWidth > 0", image),
            "a limited file's thumbnail did not load")
        status, page = server.request("GET", "/api/get_last_user_files.php?token=%s&user_id=%s"
                                      % session)
        listed = {f["id"]: f for f in json.loads(page)["photos"]}[picture["id"]]
        check(listed["views_left"] == "3" and listed["expires_at"],
              f"the rules did not reach the store: {listed}")
        # In the gallery the form opens in the file's tile and is sent from
        # there; a refusal is told in the tile, and the page stays.
        tile = f".tile[data-id='{clip['id']}']"
        browser.driver.execute_script("window.stayed = true")
        browser.one(f"{tile} a.edit").click()
        browser.wait(lambda: browser.find(f"{tile} .panel form.confirm"), "no form in the tile")
        browser.shot("edit-in-tile")
        browser.one(f"{tile} input[name=views_left]").send_keys("5")
        browser.one(f"{tile} input[name=password]").send_keys("p" * 300)
        browser.one(f"{tile} form.confirm button[type=submit]").click()
        browser.wait(lambda: "too long" in browser.one(f"{tile} .panel p.error").text,
                     "a refused change is not told in the tile")
        browser.one(f"{tile} input[name=password]").clear()
        browser.one(f"{tile} form.confirm button[type=submit]").click()
        browser.wait(lambda: not browser.find(f"{tile} .panel")
                     and "Views left: 5" in browser.one(f"{tile} .meta").text,
                     "the tile does not show the new rules")
        check(browser.driver.execute_script("return window.stayed === true"),
              "editing left the gallery")
        check(browser.one(f"{tile} button.copy").is_displayed(), "the new tile lost its copy button")

        phase = "upload"
        picked = os.path.join(root, "picked photo.png")
        with open(picked, "wb") as out:
            out.write(png(40, 30, (20, 120, 220)))
        browser.one("#pick").send_keys(picked)
        browser.wait(lambda: len(browser.find("#uploads a.uploaded")) == 1,
                     "no link for the picked file")
        link = browser.one("#uploads a.uploaded").get_attribute("href")
        status, content = server.request("GET", urllib.parse.urlparse(link).path)
        check(status == 200 and content == png(40, 30, (20, 120, 220)),
              "the picked file's link does not give it back")
        # Dropped, with a view limit set in the form first.
        browser.one("input[name=max_views]").send_keys("2")
        browser.driver.execute_script(
            "const data = new DataTransfer();"
            "data.items.add(new File(['dropped text'], 'dropped.txt', {type: 'text/plain'}));"
            "data.items.add(new File(['second'], 'second.txt', {type: 'text/plain'}));"
            "document.getElementById('upload').dispatchEvent(new DragEvent('drop',"
            " {dataTransfer: data, bubbles: true, cancelable: true}));")
        browser.wait(lambda: len(browser.find("#uploads a.uploaded")) == 3,
                     "no links for the dropped files")
        browser.shot("upload")
        browser.open(base + "my/")
        check(browser.names()[:4] == ["second.txt", "dropped.txt", "picked photo.png", HOSTILE]
              or browser.names()[:4] == ["dropped.txt", "second.txt", "picked photo.png", HOSTILE],
              f"the uploads are not listed first: {browser.names()[:4]}")
        dropped = browser.find(".tile .meta")[0].text
        check("Views left: 2" in dropped, f"the form's view limit was not applied: {dropped}")

        phase = "csrf"
        # A form posted without the session's token is refused.
        browser.open(base + "my/")
        status = browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "fetch(arguments[0], {method: 'POST', body: new URLSearchParams({csrf: 'x'})})"
            ".then(r => done(r.status), () => done(0));",
            base + "my/delete/" + hostile["id"] + "/")
        check(status == 403, f"a delete without the form's token answered {status}")
        check(HOSTILE in browser.names(), "a delete without the token removed the file")

        phase = "delete"
        link = urllib.parse.urlparse(hostile["fileurl"]).path
        check(server.request("GET", link)[0] == 200, "the file's link does not work")
        # The question comes into the file's tile; Cancel closes it.
        tile = f".tile[data-id='{hostile['id']}']"
        browser.driver.execute_script("window.stayed = true")
        count = browser.one("#count").text
        browser.one(f"{tile} a.delete").click()
        browser.wait(lambda: browser.find(f"{tile} .panel form.confirm"), "delete asks no question")
        check(HOSTILE in browser.one(f"{tile} .panel p").text, "the question does not name the file")
        browser.one(f"{tile} .panel form.confirm a").click()
        check(not browser.find(f"{tile} .panel"), "Cancel does not close the question")
        browser.one(f"{tile} a.delete").click()
        browser.wait(lambda: browser.find(f"{tile} .panel form.confirm"), "delete asks no question")
        browser.one(f"{tile} .panel form.confirm button[type=submit]").click()
        browser.wait(lambda: HOSTILE not in browser.names(), "the deleted file is still listed")
        check(browser.driver.execute_script("return window.stayed === true"),
              "deleting left the gallery")
        left = int("".join(c for c in count if c.isdigit())) - 1
        check(browser.one("#count").text == count.replace(str(left + 1), str(left)),
              f"the count still says {browser.one('#count').text}")
        check(server.request("GET", link)[0] in (404, 410), "a deleted file's link still works")

        phase = "language and phone width"
        browser.open(base + "ru/my/")
        check(browser.one("h1").text == "Мои загрузки", "the Russian area is not in Russian")
        browser.driver.set_window_size(390, 844)
        browser.open(base + "de/my/")
        check(browser.driver.execute_script(
            "return document.documentElement.scrollWidth <= window.innerWidth"),
            "the gallery is wider than a phone")
        browser.shot("gallery-phone")
        browser.driver.set_window_size(1280, 900)

        phase = "account"
        other = server.app_login(email, "{web-test-2}")
        browser.open(base + "my/account/")
        check("67 files" in browser.one("#usage").text, f"usage: {browser.one('#usage').text}")
        rows = browser.find("#sessions tr")
        check(len(rows) == 4, f"{len(rows)} rows in the sessions table (two apps, this browser)")
        browser.shot("account")
        # The uploader file holds a key that uploads for the account.
        sxcu = browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "fetch(arguments[0], {method: 'POST', body: new URLSearchParams({csrf:"
            " document.querySelector('input[name=csrf]').value})})"
            ".then(r => r.json()).then(done, () => done(null));", base + "my/account/sxcu/")
        key = sxcu["Headers"]["X-Upload-Key"]
        boundary = "keyboundary"
        keyed = (f"--{boundary}\r\nContent-Disposition: form-data; name=\"file\"; filename=\"k.txt\""
                 f"\r\nContent-Type: text/plain\r\n\r\nkey\r\n--{boundary}--\r\n").encode()
        headers = {"X-Upload-Key": key, "Content-Type": f"multipart/form-data; boundary={boundary}"}
        check(server.request("POST", "/api/keyupload.php", keyed, headers)[0] == 200,
              "the uploader file's key does not upload")
        revoke = [f for f in browser.find("form") if f.get_attribute("action").endswith("/revoke/")]
        revoke[0].find_element("css selector", "button").click()
        browser.wait(lambda: browser.find("p.info"), "revoking the key is not told")
        check(server.request("POST", "/api/keyupload.php", keyed, headers)[0] == 401,
              "a revoked key still uploads")
        # One app's session signed out here; a new password ends the other.
        def app_works(app):
            status, body = server.request(
                "GET", "/api/get_user_info.php?token=%s&user_id=%s" % app)
            return json.loads(body).get("success") == "true"
        browser.open(base + "my/account/")
        browser.find("#sessions tr form button")[0].click()
        browser.wait(lambda: len(browser.find("#sessions tr")) == 3, "the session was not ended")
        check(app_works(session) != app_works(other), "not exactly one app session ended")
        browser.one("input[name=current]").send_keys(PASSWORD)
        browser.one("input[name=password]").send_keys("new-pass-2")
        browser.one("input[name=password2]").send_keys("new-pass-2")
        [f for f in browser.find("form") if f.get_attribute("action").endswith("/password/")][0] \
            .find_element("css selector", "button").click()
        browser.wait(lambda: browser.find("p.info"), "the password change is not told")
        check(not app_works(session) and not app_works(other),
              "an app session outlived the password change")
        check(len(browser.find("#sessions tr")) == 2, "this browser was signed out too")

        phase = "admin"
        check(not browser.find(f"nav a[href='{base}my/admin/']"), "a user sees the server page")
        browser.open(base + "my/admin/")
        check("404" in browser.driver.title, "a user opens the server page")
        server.command("user", "add", "bob@example.com", PASSWORD, "--name", "<b>Bob</b>")
        server.command("user", "admin", email)
        browser.open(base + "my/")
        browser.one(f"nav a[href='{base}my/admin/']").click()
        browser.wait(lambda: browser.find("#users"), "no user list for an administrator")
        check("<b>Bob</b>" in browser.one("tr[data-email='bob@example.com']").text,
              "a user's name is not shown as text")
        check(browser.one("#totals").text.startswith("Users: 2."), browser.one("#totals").text)
        quota = browser.one("tr[data-email='bob@example.com'] input[name=quota]")
        quota.send_keys("1M")
        quota.submit()
        browser.wait(lambda: browser.one("tr[data-email='bob@example.com'] input[name=quota]")
                     .get_attribute("value") == "1.0 MiB", "the quota was not set")
        browser.shot("admin")
        bob = server.app_login("bob@example.com")
        check(server.upload(bob, "small.txt", b"x" * 1000, "text/plain"), "bob cannot upload")
        status, body = server.request(
            "POST", f"/api/upload.php?token={bob[0]}&user_id={bob[1]}",
            ("--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"big.bin\"\r\n\r\n"
             + "y" * (1100 * 1024) + "\r\n--b--\r\n").encode(),
            {"Content-Type": "multipart/form-data; boundary=b"})
        check(json.loads(body).get("success") == "false", "the quota set on the page is not kept")
        browser.one("tr[data-email='bob@example.com'] form[action$='/disabled/'] button").click()
        browser.wait(lambda: "disabled" in browser.one("tr[data-email='bob@example.com']").text,
                     "bob is not shown disabled")
        check(not app_works(bob), "a disabled user's session still works")
        status, body = server.request("GET", "/api/login.php?" + urllib.parse.urlencode(
            {"email": "bob@example.com",
             "pass": hashlib.md5(("bob@example.comvizovoz" + PASSWORD).encode()).hexdigest()}))
        check(json.loads(body).get("success") == "false", "a disabled user signs in")
        browser.one("tr[data-email='bob@example.com'] form[action$='/disabled/'] button").click()
        browser.wait(lambda: "disabled" not in browser.one("tr[data-email='bob@example.com']").text,
                     "bob is not enabled again")
        server.app_login("bob@example.com")
        browser.one("form[action$='/registration/'] button").click()
        browser.wait(lambda: "closed" in browser.one("#registration").text,
                     "registration is not closed")
        check(server.request("GET", "/users/register/")[0] == 403, "registration is still open")
        browser.one("form[action$='/registration/'] button").click()
        browser.wait(lambda: "open" in browser.one("#registration").text, "registration not opened")
        check(server.request("GET", "/users/register/")[0] == 200, "registration is not open")
        browser.one("tr[data-email='bob@example.com'] a.remove").click()
        browser.wait(lambda: browser.find("form.confirm"), "removing a user asks no question")
        browser.one("form.confirm button[type=submit]").click()
        browser.wait(lambda: browser.find("#users") and
                     not browser.find("tr[data-email='bob@example.com']"), "bob was not removed")
        check("bob@example.com" not in server.command("user", "list"), "bob is still a user")

        phase = "sign-out"
        browser.open(base + "my/")
        browser.one("nav form button").click()
        browser.wait(lambda: browser.find("input[name=email]"), "no sign-in form after sign-out")
        status, page = server.request("GET", "/my/",
                                      headers={"Cookie": "zorvane_session=" + cookie["value"]})
        check(b'id="gallery"' not in page, "the session still works after signing out")

        phase = "social sign-in"
        # The sign-in page's code flow comes back to the area, signed in.
        browser.one("a[href*='auth.php']").click()
        browser.wait(lambda: "/auth.php" in browser.driver.current_url and
                     browser.find("input[name=redirect_uri]"), "no social sign-in page")
        browser.one("input[name=email]").send_keys(email)
        browser.one("input[name=password]").send_keys("new-pass-2")
        browser.one("form button[type=submit]").click()
        browser.wait(lambda: browser.find("#gallery"), "the code did not sign the browser in")
        check(urllib.parse.urlparse(browser.driver.current_url).path == "/my/",
              f"not back in the area: {browser.driver.current_url}")
        return True
    except Failure as failure:
        print(f"FAIL ({database_name}, {phase}): {failure}")
        if browser:
            source = browser.driver.page_source
            print(source[:1500])
            for mark in ('id="users"', 'class="error"', "<h1>"):
                if mark in source:
                    print(source[source.index(mark):][:1500])
            if "id=\"uploads\"" in source:
                print(source[source.index("id=\"uploads\""):][:800])
            print(browser.driver.get_log("browser"))
        return False
    except Exception:
        print(f"FAIL ({database_name}, {phase}): {traceback.format_exc()}")
        return False
    finally:
        if browser:
            browser.quit()
        if server:
            try:
                server.stop()
            except Failure as failure:
                print(f"FAIL ({database_name}): {failure}")
                return False
        if postgres:
            postgres.stop()
        shutil.rmtree(root, ignore_errors=True)


def secure_cookies(binary):
    """Behind TLS (an https public address) the cookies are Secure."""
    root = tempfile.mkdtemp(prefix="zorvane-webarea-tls-")
    server = None
    try:
        server = Server(binary, root, "", ["--public-url", "https://cloud.example/"])
        server.command("user", "add", "ann@example.com", PASSWORD)
        connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=30)
        connection.request("GET", "/my/")
        reply = connection.getresponse()
        reply.read()
        signin = reply.getheader("Set-Cookie")
        token = signin.split(";")[0]
        connection.request("POST", "/my/signin/", urllib.parse.urlencode(
            {"csrf": token.split("=")[1], "email": "ann@example.com", "password": PASSWORD}),
            {"Cookie": token, "Origin": "https://cloud.example",
             "Content-Type": "application/x-www-form-urlencoded"})
        reply = connection.getresponse()
        reply.read()
        session = [c for c in reply.headers.get_all("Set-Cookie") if "zorvane_session=" in c]
        check(reply.status == 303 and session, f"no session behind TLS: {reply.status}")
        for cookie in (signin, session[0]):
            check("; Secure" in cookie and "HttpOnly" in cookie, f"not a Secure cookie: {cookie}")
        return True
    except Failure as failure:
        print(f"FAIL (cookies behind TLS): {failure}")
        return False
    finally:
        if server:
            server.stop()
        shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--screenshots")
    parser.add_argument("--only", choices=("sqlite", "postgresql"))
    args = parser.parse_args()
    if not shutil.which("chromium") or not shutil.which("chromedriver"):
        print("SKIP: chromium and chromium-driver are not installed (scripts/deps.sh installs them)")
        return SKIP
    try:
        import selenium  # noqa: F401
    except ImportError:
        print("SKIP: python3-selenium is not installed (scripts/deps.sh installs it)")
        return SKIP
    ok = secure_cookies(args.binary)
    print(f"{'PASS' if ok else 'FAIL'}: cookies behind TLS")
    for name in ("sqlite", "postgresql"):
        if args.only in (None, name):
            passed = run_case(args.binary, name, args.screenshots)
            print(f"{'PASS' if passed else 'FAIL'}: web area on {name}")
            ok = ok and passed
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
