#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Figures of zorvane-cloud on one machine and past it, on 127.0.0.1 only:
uploads per second and push round trip at 50 concurrent clients for

  sqlite-1    one server on the SQLite file (the default)
  pg-1        one server on PostgreSQL 15
  pg-2        two servers on one PostgreSQL database and one data folder

Uploads: each client sends 64 KiB files (anonymous uploads) one after the
other for SECONDS; with two servers the clients take turns between them.
Push: each client is a user with two devices; one device holds a poll on
one server, the other sets the clipboard through the other server (the
same server with one), and the time until the poll answers is the round
trip; the next one is sent when the last has arrived.

Beside each run: CPU seconds of the servers, of PostgreSQL and of this
client, the machine's idle share, and the bytes written to the disk, to
show where the limit is. PostgreSQL runs with its defaults (fsync on) on a
new cluster in a temporary folder, as "nobody" when run as root.

Usage: cluster_figures.py SERVER_BINARY [--seconds N] [--clients N] [RUN ...]
Prints a table; never fails a build.
"""
import argparse
import hashlib
import http.client
import json
import os
import pwd
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

PG_BIN = os.environ.get("ZORVANE_PG_BINDIR", "/usr/lib/postgresql/15/bin")
SALT = "vizovoz"


def as_postgres_user(args):
    if os.geteuid() == 0:
        return ["runuser", "-u", "nobody", "--"] + args
    return args


class Postgres:
    def __init__(self):
        self.tmp = tempfile.TemporaryDirectory()
        os.chmod(self.tmp.name, 0o755)
        self.data = os.path.join(self.tmp.name, "data")
        self.socket = os.path.join(self.tmp.name, "socket")
        os.mkdir(self.data)
        os.mkdir(self.socket)
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            for d in (self.data, self.socket):
                os.chown(d, nobody.pw_uid, nobody.pw_gid)
        subprocess.run(as_postgres_user([PG_BIN + "/initdb", "-D", self.data, "-U", "zorvane",
                                         "--auth=trust", "-E", "UTF8", "--no-locale"]),
                       check=True, stdout=subprocess.DEVNULL, cwd=self.tmp.name)
        subprocess.run(as_postgres_user([
            PG_BIN + "/pg_ctl", "-D", self.data, "-l", self.data + "/server.log", "-w", "-o",
            "-c listen_addresses='' -k %s -c max_connections=100" % self.socket, "start"]),
            check=True, stdout=subprocess.DEVNULL, cwd=self.tmp.name)
        self.count = 0

    def database(self):
        self.count += 1
        name = "bench%d" % self.count
        subprocess.run(as_postgres_user([PG_BIN + "/psql", "-X", "-q", "-h", self.socket, "-U",
                                         "zorvane", "-d", "postgres", "-c",
                                         "CREATE DATABASE " + name]),
                       check=True, cwd=self.tmp.name)
        return "postgresql://zorvane@/%s?host=%s" % (name, self.socket)

    def pids(self):
        with open(os.path.join(self.data, "postmaster.pid")) as f:
            master = int(f.readline())
        out = [master]
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open("/proc/%s/stat" % entry) as f:
                        if int(f.read().rsplit(")", 1)[1].split()[1]) == master:
                            out.append(int(entry))
                except (OSError, ValueError, IndexError):
                    pass
        return out

    def stop(self):
        subprocess.run(as_postgres_user([PG_BIN + "/pg_ctl", "-D", self.data, "-m", "fast",
                                         "-w", "stop"]),
                       stdout=subprocess.DEVNULL, cwd=self.tmp.name)
        self.tmp.cleanup()


class Server:
    def __init__(self, binary, data, database=None):
        args = [binary, "serve", "--listen", "127.0.0.1:0", "--data", data,
                "--poll-timeout", "20", "--no-analytics"]
        if database:
            args += ["--database", database]
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True)
        line = self.proc.stdout.readline()
        self.port = int(line.rsplit(":", 1)[1].strip("/\n"))

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def cpu_seconds(pids):
    total = 0.0
    tick = os.sysconf("SC_CLK_TCK")
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / tick
        except OSError:
            pass
    return total


def machine_idle():
    with open("/proc/stat") as f:
        fields = [int(x) for x in f.readline().split()[1:]]
    return fields[3] + fields[4], sum(fields)


def disk_written():
    """Bytes written to block devices so far (whole disks, not partitions)."""
    total = 0
    with open("/proc/diskstats") as f:
        for line in f:
            parts = line.split()
            name = parts[2]
            if name.startswith(("loop", "ram", "dm-")) or not os.path.exists("/sys/block/" + name):
                continue
            total += int(parts[9]) * 512
    return total


class Meter:
    def __init__(self, servers, postgres):
        self.servers, self.postgres = servers, postgres

    def pids(self):
        pids = [s.proc.pid for s in self.servers]
        return pids, (self.postgres.pids() if self.postgres else [])

    def __enter__(self):
        servers, pg = self.pids()
        self.start = (time.monotonic(), cpu_seconds(servers), cpu_seconds(pg),
                      time.process_time(), machine_idle(), disk_written())
        return self

    def __exit__(self, *exc):
        servers, pg = self.pids()
        t0, s0, p0, c0, (i0, a0), d0 = self.start
        (i1, a1) = machine_idle()
        self.wall = time.monotonic() - t0
        self.server_cpu = cpu_seconds(servers) - s0
        self.pg_cpu = cpu_seconds(pg) - p0 if pg else 0.0
        self.client_cpu = time.process_time() - c0
        self.idle = (i1 - i0) / max(1, a1 - a0)
        self.disk = disk_written() - d0


def multipart(content, name):
    boundary = "zorvanebenchboundary"
    body = ("--%s\r\nContent-Disposition: form-data; name=\"file\"; filename=\"%s\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n" % (boundary, name)).encode()
    body += content + ("\r\n--%s--\r\n" % boundary).encode()
    return body, "multipart/form-data; boundary=" + boundary


def uploads(ports, clients, seconds):
    content = os.urandom(64 * 1024)
    body, kind = multipart(content, "bench.bin")
    done, failed = [0], [0]
    lock = threading.Lock()
    stop = time.monotonic() + seconds

    def client(i):
        port = ports[i % len(ports)]
        ok = bad = 0
        while time.monotonic() < stop:
            try:
                c = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
                c.request("POST", "/api/upload.php", body, {"Content-Type": kind})
                r = c.getresponse()
                answer = r.read()
                c.close()
                if r.status == 200 and b'"success":"true"' in answer.replace(b" ", b""):
                    ok += 1
                else:
                    bad += 1
            except OSError:
                bad += 1
        with lock:
            done[0] += ok
            failed[0] += bad

    threads = [threading.Thread(target=client, args=(i,)) for i in range(clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return done[0], failed[0]


def get(port, target, timeout=60, body=None):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    if body is None:
        c.request("GET", target)
    else:
        c.request("POST", target, body, {"Content-Type": "application/x-www-form-urlencoded"})
    r = c.getresponse()
    data = r.read()
    c.close()
    return data


def login(port, email, password, uuid):
    digest = hashlib.md5((email + SALT + password).encode()).hexdigest()
    answer = get(port, "/api/login.php?email=%s&pass=%s&uuid=%s&os=bench&hostname=bench&ver=1"
                 % (urllib.parse.quote(email), digest, urllib.parse.quote(uuid)))
    return json.loads(answer)


def make_users(binary, data, database, clients):
    for i in range(clients):
        args = [binary, "user", "add", "u%d@example.org" % i, "benchpassword", "--data", data]
        if database:
            args += ["--database", database]
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def pushes(ports, clients, seconds):
    """Round trips in seconds, and failures."""
    pairs = []
    for i in range(clients):
        poll_port = ports[i % len(ports)]
        send_port = ports[(i + 1) % len(ports)]
        email = "u%d@example.org" % i
        receiver = login(poll_port, email, "benchpassword", "{recv-%d}" % i)
        sender = login(send_port, email, "benchpassword", "{send-%d}" % i)
        pairs.append((poll_port, send_port, receiver, sender))
    times, failed = [], [0]
    lock = threading.Lock()
    stop = time.monotonic() + seconds

    def client(pair):
        poll_port, send_port, receiver, sender = pair
        identifier = "zorvane%s%s" % (receiver["user_id"], receiver["token"])
        auth = "token=%s&user_id=%s" % (sender["token"], sender["user_id"])
        mine, bad, seq = [], 0, 0
        while time.monotonic() < stop:
            seq += 1
            answer = {}

            def poll():
                try:
                    answer["body"] = get(poll_port, "/push/?identifier=%s&ncrnd=%d"
                                         % (identifier, seq), timeout=60)
                except OSError:
                    answer["body"] = b""
                answer["at"] = time.monotonic()

            waiter = threading.Thread(target=poll)
            waiter.start()
            time.sleep(0.05)  # the poll is held before the command goes out
            sent = time.monotonic()
            try:
                get(send_port, "/api/clipboard.php?action=set&" + auth,
                    body=("clipboard=bench%d" % seq).encode())
            except OSError:
                bad += 1
            waiter.join()
            if ("bench%d" % seq).encode() in answer.get("body", b""):
                mine.append(answer["at"] - sent)
            else:
                bad += 1
        with lock:
            times.extend(mine)
            failed[0] += bad

    threads = [threading.Thread(target=client, args=(p,)) for p in pairs]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return times, failed[0]


def run(name, binary, postgres, clients, seconds):
    tmp = tempfile.TemporaryDirectory()
    data = os.path.join(tmp.name, "data")
    database = postgres.database() if name.startswith("pg") else None
    count = 2 if name.endswith("-2") else 1
    make_users(binary, data, database, clients)
    servers = [Server(binary, data, database) for _ in range(count)]
    ports = [s.port for s in servers]
    try:
        with Meter(servers, postgres if database else None) as up:
            done, failed = uploads(ports, clients, seconds)
        with Meter(servers, postgres if database else None) as push:
            times, push_failed = pushes(ports, clients, seconds)
    finally:
        for s in servers:
            s.stop()
        tmp.cleanup()
    times.sort()
    p = lambda q: times[min(len(times) - 1, int(q * len(times)))] * 1000 if times else 0
    return {
        "name": name, "uploads": done / up.wall, "upload_failed": failed,
        "up_server": up.server_cpu / up.wall, "up_pg": up.pg_cpu / up.wall,
        "up_client": up.client_cpu / up.wall, "up_idle": up.idle, "up_disk": up.disk / up.wall,
        "pushes": len(times) / push.wall, "push_median": p(0.5), "push_p95": p(0.95),
        "push_failed": push_failed, "push_server": push.server_cpu / push.wall,
        "push_pg": push.pg_cpu / push.wall, "push_client": push.client_cpu / push.wall,
        "push_idle": push.idle,
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--clients", type=int, default=50)
    parser.add_argument("runs", nargs="*", default=["sqlite-1", "pg-1", "pg-2"])
    a = parser.parse_intermixed_args()
    if not shutil.which("runuser") and os.geteuid() == 0:
        sys.exit("runuser is needed to run PostgreSQL as nobody")
    postgres = Postgres()
    results = []
    try:
        for name in a.runs:
            print("running %s ..." % name, file=sys.stderr, flush=True)
            results.append(run(name, a.binary, postgres, a.clients, a.seconds))
    finally:
        postgres.stop()
    print("%d clients, %.0f s per figure, %d CPUs" % (a.clients, a.seconds, os.cpu_count()))
    print("CPU columns: cores busy (CPU seconds per second) in servers / PostgreSQL / client;"
          " idle: share of the machine left idle")
    print("%-9s %9s %5s %16s %5s %8s | %8s %8s %8s %5s %16s %5s" %
          ("run", "uploads/s", "fail", "CPU srv/pg/cli", "idle", "disk MB/s",
           "pushes/s", "rt med", "rt p95", "fail", "CPU srv/pg/cli", "idle"))
    for r in results:
        print("%-9s %9.0f %5d %5.2f/%4.2f/%4.2f %4.0f%% %8.1f | %8.0f %6.1fms %6.1fms %5d "
              "%5.2f/%4.2f/%4.2f %4.0f%%" %
              (r["name"], r["uploads"], r["upload_failed"], r["up_server"], r["up_pg"],
               r["up_client"], r["up_idle"] * 100, r["up_disk"] / 1e6, r["pushes"],
               r["push_median"], r["push_p95"], r["push_failed"], r["push_server"],
               r["push_pg"], r["push_client"], r["push_idle"] * 100))


if __name__ == "__main__":
    main()
