#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Figures of the web area's gallery with 10,000 files of one user, on
127.0.0.1 and SQLite: the time of its first page, a late page, a search by
name and a filter (median and slowest of 20 requests each).

The rows are written straight into the database (the gallery reads only
them); the files' bytes are not needed for the list.

Usage: webarea_figures.py SERVER_BINARY [COUNT]
"""
import hashlib
import http.client
import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse


def main():
    binary = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        subprocess.run([binary, "user", "add", "ann@example.com", "secret-pass1", "--data", data],
                       check=True, capture_output=True)
        db = sqlite3.connect(os.path.join(data, "zorvane.db"))
        now = int(time.time())
        kinds = [("image/png", "png"), ("video/mp4", "mp4"), ("text/plain", "txt")]
        db.executemany(
            "INSERT INTO files(id, user_id, original_name, mime, size, sha256, thumbnail, created)"
            " VALUES(?, 1, ?, ?, 1000, '', 2, ?)",
            ((hashlib.md5(str(i).encode()).hexdigest()[:24], f"shot-{i:05}.{kinds[i % 3][1]}",
              kinds[i % 3][0], now - count + i) for i in range(count)))
        db.commit()
        db.close()
        server = subprocess.Popen([binary, "serve", "--listen", "127.0.0.1:0", "--data", data],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            port = int(server.stdout.readline().rsplit(":", 1)[1].strip("/\n"))

            def request(method, path, body=None, headers=None):
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
                connection.request(method, path, body=body, headers=headers or {})
                reply = connection.getresponse()
                data = reply.read()
                cookies = reply.getheader("Set-Cookie") or ""
                connection.close()
                return reply.status, data, cookies

            _, _, cookie = request("GET", "/my/")
            token = cookie.split(";")[0]
            form = urllib.parse.urlencode({"csrf": token.split("=")[1],
                                           "email": "ann@example.com",
                                           "password": "secret-pass1"})
            _, _, cookie = request("POST", "/my/signin/", form,
                                   {"Cookie": token,
                                    "Content-Type": "application/x-www-form-urlencoded"})
            session = cookie.split(";")[0]
            print(f"gallery of {count} files, 60 a page, SQLite:")
            for label, path in (("first page", "/my/"),
                                ("page 150", "/my/?page=150"),
                                ("search 'shot-0999'", "/my/?q=shot-0999"),
                                ("filter videos", "/my/?kind=videos"),
                                ("search and filter", "/my/?q=7&kind=pictures&page=5")):
                times = []
                for _ in range(20):
                    start = time.perf_counter()
                    status, body, _ = request("GET", path, headers={"Cookie": session})
                    times.append((time.perf_counter() - start) * 1000)
                    assert status == 200 and b'id="gallery"' in body, (status, body[:200])
                print(f"  {label:22} median {statistics.median(times):6.1f} ms,"
                      f" slowest {max(times):6.1f} ms")
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
