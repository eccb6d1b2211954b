#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpora of the fuzz targets into corpus/<target>/ from
the requests, bodies and pictures the server and app tests use, the
hostile ones included. Run again after changing it; the files it writes
are kept in the repository, beside inputs the fuzzers once failed on."""
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def request(method, target, headers=(), body=b""):
    if isinstance(body, str):
        body = body.encode("latin-1")
    head = "%s %s HTTP/1.1\r\nHost: 127.0.0.1\r\n" % (method, target)
    for h in headers:
        head += h + "\r\n"
    if body and not any(h.lower().startswith(("content-length", "transfer-encoding")) for h in headers):
        head += "Content-Length: %d\r\n" % len(body)
    return head.encode("latin-1") + b"\r\n" + body


AUTH = "token=@TOKEN@&user_id=@UID@"
MP = "Content-Type: multipart/form-data; boundary=B"


def upload(filename, content=b"secret-free content", ctype="text/plain"):
    body = ('--B\r\nContent-Disposition: form-data; name="file"; filename="%s"\r\n'
            "Content-Type: %s\r\n\r\n" % (filename, ctype)).encode("latin-1")
    return body + content + b"\r\n--B--\r\n"


# --- whole requests ---------------------------------------------------------
R = "fuzz_server_request"
put(R, "upload-text", request("POST", "/api/upload.php?" + AUTH, [MP], upload("a.txt")))
names = {
    "traversal": "../../../../etc/passwd", "windows-traversal": "..\\..\\boot.ini",
    "dotdot": "..", "empty-name": "", "sql-name": "x'); DROP TABLE files; --.txt",
    "html-name": "<img src=x onerror=alert(1)>.png", "control-name": "a\tb\x01.txt",
    "bad-utf8-name": "caf\xe9.txt", "long-name": "n" * 400, "crlf-name": "a\r\nb.txt",
}
for key, name in names.items():
    put(R, "upload-" + key, request("POST", "/api/upload.php?" + AUTH, [MP], upload(name)))
part = b'--B\r\nContent-Disposition: form-data; name="file"; filename="a.txt"\r\nContent-Type: text/plain\r\n\r\nabc'
malformed = {
    "no-closing-boundary": (MP, part),
    "other-boundary": ("Content-Type: multipart/form-data; boundary=C", part + b"\r\n--B--\r\n"),
    "no-boundary-parameter": ("Content-Type: multipart/form-data", part + b"\r\n--B--\r\n"),
    "no-file-field": (MP, b'--B\r\nContent-Disposition: form-data; name="other"\r\n\r\nx\r\n--B--\r\n'),
    "garbage-part-header": (MP, b"--B\r\n\x01\x02garbage\r\n\r\nabc\r\n--B--\r\n"),
    "not-multipart": ("Content-Type: application/x-www-form-urlencoded", b"file=abc"),
    "two-files": (MP, part + b"\r\n" + part + b"\r\n--B--\r\n"),
}
for key, (ctype, body) in malformed.items():
    put(R, "upload-" + key, request("POST", "/api/upload.php?" + AUTH, [ctype], body))
put(R, "upload-empty-body", request("POST", "/api/upload.php?" + AUTH, [MP, "Content-Length: 0"]))
put(R, "upload-chunked", request("POST", "/api/upload.php?" + AUTH, [MP, "Transfer-Encoding: chunked"],
                                 b"%x\r\n" % len(upload("c.txt")) + upload("c.txt") + b"\r\n0\r\n\r\n"))
put(R, "upload-expect-huge", request("POST", "/api/upload.php", [MP, "Content-Length: 10000000000",
                                                                 "Expect: 100-continue"]))
framing = {
    "length-near-2-63": ["Content-Length: 9223372036854775807"],
    "length-past-2-64": ["Content-Length: 99999999999999999999999"],
    "length-over-limit": ["Content-Length: 105906177"],
    "two-lengths": ["Content-Length: 5", "Content-Length: 6"],
    "plus-length": ["Content-Length: +5"], "exponent-length": ["Content-Length: 1e3"],
    "negative-length": ["Content-Length: -1"],
    "length-and-chunked": ["Content-Length: 5", "Transfer-Encoding: chunked"],
    "gzip-chunked": ["Transfer-Encoding: gzip, chunked"],
    "two-chunked": ["Transfer-Encoding: chunked", "Transfer-Encoding: chunked"],
    "content-encoding": ["Content-Encoding: gzip", "Content-Length: 3"],
}
for key, headers in framing.items():
    put(R, "framing-" + key, request("POST", "/api/upload.php", [MP] + headers, b"abc"))
gets = {
    "file": "/f/0123456789abcdef01234567/a%20b.txt", "file-bare": "/f/0123456789abcdef01234567",
    "file-traversal": "/f/0123456789abcdef01234567/..%2f..%2fetc%2fpasswd",
    "thumb": "/t/0123456789abcdef01234567.png", "thumb-bad": "/t/../../etc/passwd.png",
    "updates-json": "/updates/linux/update.json", "updates-zip": "/updates/windows/update.zip",
    "updates-traversal": "/updates/..%2f..%2f/update.json", "updates-dots": "/updates/../update.json",
    "push": "/push/?identifier=c:abc,t:@UID@:@TOKEN@,all&ncrnd=1",
    "push-many": "/push/?identifier=" + ",".join("c%d" % i for i in range(40)),
    "push-empty": "/push/?identifier=,,,%20,", "push-plain": "/push?identifier=x%2Cy",
    "login-sql": "/api/login.php?email=%27%20OR%20%271%27%3D%271%27%20--&pass=abc",
    "user-info-sql": "/api/get_user_info.php?token=%27%20OR%20%271%27&user_id=1%20OR%201=1",
    "user-info": "/api/get_user_info.php?" + AUTH,
    "last-files": "/api/get_last_user_files.php?" + AUTH,
    "clipboard-get": "/api/clipboard.php?action=get&" + AUTH,
    "broker-html": "/auth.php?name=%3Cscript%3Ealert(1)%3C%2Fscript%3E&lang=%22%3E%3Cb%3E&redirect_uri=x",
    "code-html": "/users/ulogin/1/?code=%3Cb%3Ehi%3C%2Fb%3E",
    "home": "/", "faq": "/faq/", "english": "/en/", "double-slash": "//api//get_user_info.php",
    "percent-bad": "/f/%zz%/%", "query-plus": "/api/login.php?email=a+b%2Bc&&=&x",
    "unknown-api": "/api/nothing.php", "collect": "/collect/?v=1&tid=x",
}
for key, target in gets.items():
    put(R, "get-" + key, request("GET", target))
posts = {
    "register-sql": ("/en/users/register/", "email=o%27hara%22%3B--%40example.com&name=%27%3B+DROP+TABLE+users%3B--&password=password1&password2=password1"),
    "register-html": ("/users/register/", "email=%3Cb%3Ebold%40example.com&password=password1&password2=password1"),
    "clipboard-set": ("/api/clipboard.php?action=set&" + AUTH, "clipboard=hello+%E2%82%AC"),
    "auth-form": ("/auth.php", "email=ann%40example.com&password=wrong"),
    "collect": ("/collect/", "v=1&t=event&ec=a&ea=b"),
}
for key, (target, body) in posts.items():
    put(R, "post-" + key, request("POST", target, ["Content-Type: application/x-www-form-urlencoded"], body))
put(R, "post-multipart-where-form", request("POST", "/api/clipboard.php?action=set&" + AUTH, [MP], upload("a.txt")))
put(R, "bad-request-line", b"GET\r\n\r\n")
put(R, "http10", b"GET /faq/ HTTP/1.0\r\n\r\n")
put(R, "options", request("OPTIONS", "*"))
put(R, "delete", request("DELETE", "/api/upload.php"))
put(R, "range", request("GET", "/f/0123456789abcdef01234567/a.txt", ["Range: bytes=0-1,5-,-3"]))

# --- text helpers ------------------------------------------------------------
T = "fuzz_server_text"
for i, s in enumerate([
        "a=1&b=%20x+y&&c&=d&e=%zz%4", "identifier=c:abc,t:5:deadbeef, all ,", "caf\xe9\xc3\xa9\xed\xa0\x80\xf4\x90\x80\x80",
        "../../../../etc/passwd", "..\\..\\boot.ini", "a\tb\x01.txt", "<script>alert('1')</script>&\"",
        "multipart/form-data; boundary=B", "Image/PNG", "9223372036854775807", "99999999999999999999999",
        "+5", "1e3", "", "//a///b//", "t:1:" + "f" * 64 + ",c:{1234-5678}", "x" * 300 + "\xe2\x82",
]):
    put(T, "seed-%02d" % i, s)


# --- pictures ------------------------------------------------------------------
P = "fuzz_thumbnail"


def bmp(width, height, pixels=b"", bits=24):
    return (b"BM" + struct.pack("<IIII", 54 + len(pixels), 0, 54, 40) + struct.pack("<ii", width, height)
            + struct.pack("<HH", 1, bits) + struct.pack("<IIiiII", 0, len(pixels), 2835, 2835, 0, 0) + pixels)


def segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload


def jpeg_without_scans(marker, width, height):
    frame = bytes([8]) + struct.pack(">HH", height, width) + bytes([3]) + bytes.fromhex("011100021100031100")
    return b"\xff\xd8" + segment(0xDB, b"\0" + b"\1" * 64) + segment(marker, frame) + b"\xff\xd9"


def png(width, height, colour=2, interlace=0):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    channels = {0: 1, 2: 3, 6: 4}[colour]
    raw = b"".join(b"\0" + bytes([(x * 7 + y * 3) % 256 for x in range(width * channels)]) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, interlace))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def gif(width, height):
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"
            + b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02\x02\x44\x01\x00\x3b")


put(P, "bmp-wide-without-pixels", bmp(16000000, 2))
put(P, "bmp-tall-without-pixels", bmp(2, 16000000))
put(P, "bmp-2000-without-pixels", bmp(2000, 2000))
put(P, "bmp-top-down", bmp(4, -4, (b"\0\0\xff" * 4) * 2 + (b"\xff\0\0" * 4) * 2))
put(P, "bmp-32bit", bmp(2, 2, b"\1\2\3\4" * 4, 32))
put(P, "jpeg-progressive-40mp-without-scans", jpeg_without_scans(0xC2, 8000, 5000))
put(P, "jpeg-64-without-scans", jpeg_without_scans(0xC0, 64, 64))
put(P, "png-small", png(8, 6))
put(P, "png-rgba", png(5, 5, 6))
put(P, "png-grey-interlaced", png(9, 7, 0, 1))
put(P, "png-cut-short", png(40, 40)[:60])
put(P, "gif-small", gif(2, 2))
put(P, "gif-huge-header", gif(65535, 65535))
put(P, "not-a-picture", b"words, not pixels")

# --- app replies -----------------------------------------------------------------
A = "fuzz_app_reply"
for i, s in enumerate([
        b'{"success":"true","fileurl":"http://127.0.0.1:8765/f/0123456789abcdef01234567/a.png","thumburl":"x"}',
        b'{"success":"false","error":"The file is larger than 104857600 bytes."}',
        b'{"success":"false","authfail":"1","error":"Sign in again."}',
        b'{"success":true}', b'{"success":"true"}\0garbage after the end', b"[1,2,3]", b"", b"\0",
        b"<html>Bad gateway</html>", b'{"success":"tr\\u0000ue"}', b'{"a":' * 50 + b"1" + b"}" * 50,
        b'{"message":"\xff\xfe not utf-8"}',
]):
    put(A, "seed-%02d" % i, s)

# --- update manifests (as the server publishes them and the updater tests edit them)
U = "fuzz_update_manifest"
published = (b'{"version":"204","silent":"false","sha256":"' + b"0f" * 32 +
             b'","signature":"' + b"QUJD" * 22 + b'","os":"linux","size":"2048",'
             b'"published":"2026-01-01T00:00:00Z"}\n')
for i, s in enumerate([
        published, published.replace(b'"false"', b'"true"'),
        b'{"version":"203","silent":"false"}', b'{"version":204,"silent":"true"}',
        published.replace(b'"2048"', b'"-1"'), published.replace(b'"2048"', b'"99999999999999999999"'),
        published.replace(b'"linux"', b'"windows"'), published.replace(b'"204"', b'" 204"'),
        published[:40], b"", b"\0" + published, b"<html>Not Found</html>", b'[{"version":"204"}]',
        b'{"version":"2147483648"}', b'{"version":"204","sha256":null,"size":2048}',
]):
    put(U, "seed-%02d" % i, s)

# --- push answers (as the push channel tests send them) -------------------------
H = "fuzz_push_answer"
for i, s in enumerate([
        b'[{"data":{"logout":"1","trayIconMessage":"Tray text","SetClipboard":"a&b=%41+\\u0000z",'
        b'"MessageBox":"<b>Hi</b> & bye"}},{"data":{"MessageBox":"second object"}}]',
        b"", b"<html>proxy</html>", b'{"data":{"logout":"1"}}', b'[{"logout":"1"}]',
        b'[{"data":{"logout":""}}]', b'\0[{"data":{"logout":"1"}}]',
        b'[{"data":{"MessageBox":"' + b"W" * 5000 + b'"}}]',
        b'[{"data":{"MessageBox":"' + b"line\\n" * 2000 + b'"}}]',
        b'[{"data":{"MessageBox":"\xf0\x9f\x98\x80' * 200 + b'"}}]',
        b'[{"data":{"trayIconMessage":42,"SetClipboard":["x"]}}]',
]):
    put(H, "seed-%02d" % i, s)

# --- stored hotkeys (the settings file's portable key sequences) ---------------
K = "fuzz_hotkey_sequence"
for i, s in enumerate([
        "Print", "Ctrl+Print", "F7", "Shift+F7", "Ctrl+Shift+F5", "Ctrl+-", "Ctrl+A, B",
        "Ctrl+Alt+Z", "Ctrl+Alt+F3", "Num+Enter", "Meta+Space", "", "+", "Ctrl+", "++",
        "Shift+Shift+Shift", "F35", "Ctrl+A, B, C, D, E", "\xd0\xaf", "Ctrl+Alt+Del",
]):
    put(K, "seed-%02d" % i, s)
