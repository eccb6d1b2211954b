#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Figures of zorvane-cloud under three loads from one hostile client, on
127.0.0.1 only, with bounded counts and times:

  sessions    N sign-ins of one account without an installation id, then one
              1 MiB clipboard text: its time and how much the database grew.
  thumbnails  200 uploads of a 62 KB PNG of 8000 x 8000 pixels, then 560
              thumbnail requests at once: how many were held 9 s or more, and
              the time of an ordinary page request meanwhile.
  heads       520 connections that send a header line every 5 s: the time of
              an ordinary page request meanwhile (given up after 90 s).

Usage: hostile_figures.py SERVER_BINARY [sessions|thumbnails|heads ...]
"""
import concurrent.futures
import hashlib
import json
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib


class Server:
    def __init__(self, binary, extra=()):
        self.binary = binary
        self.tmp = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.tmp.name, "data")
        self.proc = subprocess.Popen(
            [binary, "serve", "--listen", "127.0.0.1:0", "--data", self.data, *extra],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.proc.stdout.readline()
        self.port = int(line.rsplit(":", 1)[1].strip("/\n"))
        self.base = "http://127.0.0.1:%d" % self.port

    def command(self, *args):
        subprocess.run([self.binary, *args, "--data", self.data], check=True,
                       stdout=subprocess.DEVNULL)

    def get(self, path, timeout=120):
        with urllib.request.urlopen(self.base + path, timeout=timeout) as r:
            return r.read()

    def post(self, path, body, ctype="application/x-www-form-urlencoded", timeout=120):
        req = urllib.request.Request(self.base + path, data=body, headers={"Content-Type": ctype})
        with urllib.request.urlopen(req, timeout=timeout) as r:
            return r.read()

    def stop(self):
        self.proc.terminate()
        self.proc.wait(30)
        self.tmp.cleanup()


def login(server, email, password, uuid=""):
    digest = hashlib.md5((email + "vizovoz" + password).encode()).hexdigest()
    return json.loads(server.get("/api/login.php?email=%s&pass=%s&uuid=%s" %
                                 (urllib.request.quote(email), digest, uuid)))


def db_bytes(data):
    return sum(os.path.getsize(os.path.join(data, n)) for n in ("zorvane.db", "zorvane.db-wal")
               if os.path.exists(os.path.join(data, n)))


def sessions(binary, count=400):
    s = Server(binary)
    try:
        s.command("user", "add", "ann@example.com", "password1")
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            replies = list(pool.map(lambda _: login(s, "ann@example.com", "password1"),
                                    range(count)))
        last = replies[-1]
        before = db_bytes(s.data)
        start = time.monotonic()
        reply = json.loads(s.post("/api/clipboard.php?action=set&token=%s&user_id=%s" %
                                  (last["token"], last["user_id"]),
                                  b"clipboard=" + b"x" * (1024 * 1024 - 16)))
        took = time.monotonic() - start
        grown = db_bytes(s.data) - before
        print("sessions: %d sign-ins, then one 1 MiB clipboard text: success %s, %.2f s, "
              "database grew by %.1f MiB" % (count, reply.get("success"), took, grown / 2**20))
    finally:
        s.stop()


def slow_png(side=8000):
    c = zlib.compressobj(9)
    row = b"\0" * (side + 1)
    idat = b"".join(c.compress(row) for _ in range(side)) + c.flush()

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", idat) + chunk(b"IEND", b""))


def multipart(content, name):
    b = b"----figures"
    return (b"--" + b + b'\r\nContent-Disposition: form-data; name="file"; filename="' +
            name.encode() + b'"\r\nContent-Type: image/png\r\n\r\n' + content + b"\r\n--" + b +
            b"--\r\n"), "multipart/form-data; boundary=" + b.decode()


def thumbnails(binary, uploads=200, requests=560):
    s = Server(binary)
    try:
        body, ctype = multipart(slow_png(), "slow.png")
        paths = []
        for _ in range(uploads):
            url = json.loads(s.post("/api/upload.php", body, ctype))["thumbnail"]
            paths.append(url[len(s.base):])

        def timed(path):
            start = time.monotonic()
            try:
                s.get(path, timeout=60)
            except Exception:
                return 60.0
            return time.monotonic() - start
        with concurrent.futures.ThreadPoolExecutor(requests) as pool:
            futures = [pool.submit(timed, paths[i % len(paths)]) for i in range(requests)]
            time.sleep(1)
            ordinary = timed("/en/faq/")
            times = [f.result() for f in futures]
        held = sum(1 for t in times if t >= 9)
        print("thumbnails: %d uploads, %d requests at once: %d held 9 s or more, slowest %.2f s, "
              "median %.3f s; an ordinary page meanwhile %.3f s" %
              (uploads, requests, held, max(times), sorted(times)[len(times) // 2], ordinary))
    finally:
        s.stop()


def heads(binary, connections=520, limit=90):
    s = Server(binary)
    socks = []
    try:
        for _ in range(connections):
            c = socket.create_connection(("127.0.0.1", s.port))
            c.sendall(b"GET / HTTP/1.1\r\n")
            socks.append(c)
        result = {}

        def ordinary():
            start = time.monotonic()
            try:
                s.get("/en/faq/", timeout=limit)
                result["t"] = time.monotonic() - start
            except Exception:
                result["t"] = None
        with concurrent.futures.ThreadPoolExecutor(1) as pool:
            time.sleep(1)
            job = pool.submit(ordinary)
            deadline = time.monotonic() + limit
            while not job.done() and time.monotonic() < deadline:
                for c in socks:
                    try:
                        c.sendall(b"X-A: b\r\n")
                    except OSError:
                        pass
                job_wait = min(5, deadline - time.monotonic())
                try:
                    job.result(timeout=max(0.01, job_wait))
                except concurrent.futures.TimeoutError:
                    pass
        t = result.get("t")
        print("heads: %d connections trickling a header line every 5 s: an ordinary page took %s"
              % (connections, "%.2f s" % t if t is not None else "more than %d s" % limit))
    finally:
        for c in socks:
            c.close()
        s.stop()


if __name__ == "__main__":
    binary = sys.argv[1]
    for what in sys.argv[2:] or ["sessions", "thumbnails", "heads"]:
        globals()[what](binary)
