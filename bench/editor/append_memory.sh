#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory of one editor that holds 20 pictures of 1900x500 stacked one below
# the other, the way a user builds a long picture: `zorvane open FILE` hands
# each picture to the running copy, which opens the first and appends the
# others below the picture shown (every step stays undoable). Prints the
# resident memory after every fifth picture and at the end; never fails.
#   bench/editor/append_memory.sh [build-dir]
# BASELINE=/path/to/another/zorvane measures that one too, in the same run.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
count=${COUNT:-20}

run_one() { # label program
  local label=$1 program=$2 pid rss
  local pics=$ZORVANE_TEST_ROOT/pictures
  "$program" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 500); do
    [ -S "$XDG_RUNTIME_DIR/zorvane-$(id -u).socket" ] && break
    sleep 0.02
  done
  for i in $(seq 1 "$count"); do
    "$program" open "$pics/$i.png" >/dev/null 2>&1
    # The running copy appends while this one has already ended.
    sleep 0.4
    if [ $((i % 5)) -eq 0 ] || [ "$i" -eq 1 ]; then
      rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
      awk -v l="$label" -v i="$i" -v r="$rss" 'BEGIN { printf "%s: %2d pictures, RSS %.1f MB\n", l, i, r / 1024 }'
    fi
  done
  sleep 3
  awk -v l="$label" '/VmRSS/ {r=$2} /VmHWM/ {h=$2} END {
    printf "%s: after %s pictures and 3 s: RSS %.1f MB, peak %.1f MB (target <= 200 MB)\n", l, ENVIRON["count"], r / 1024, h / 1024 }' \
    "/proc/$pid/status"
  kill "$pid"; wait "$pid" 2>/dev/null
  rm -f "$XDG_RUNTIME_DIR/zorvane-$(id -u).socket"
}

run_all() {
  mkdir -p "$ZORVANE_TEST_ROOT/pictures"
  python3 - "$ZORVANE_TEST_ROOT/pictures" "$count" <<'PY'
import os, struct, sys, zlib, random
out, count = sys.argv[1], int(sys.argv[2])
w, h = 1900, 500
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
for i in range(1, count + 1):
    rnd = random.Random(i)
    # A screen-like picture: flat bands of colour with some noise lines.
    rows = []
    for y in range(h):
        if y % 37 == 0:
            row = bytes(rnd.getrandbits(8) for _ in range(w * 3))
        else:
            c = bytes(((y * 7 + i * 40) % 256, (y * 3) % 256, (i * 90) % 256))
            row = c * w
        rows.append(b'\0' + row)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b'')
    open(os.path.join(out, '%d.png' % i), 'wb').write(png)
PY
  export count
  run_one zorvane "$build/bin/zorvane"
  if [ -n "${BASELINE:-}" ]; then
    run_one baseline "$BASELINE"
  fi
}

if [ -z "${ZORVANE_TEST_ROOT:-}" ]; then
  export -f run_one run_all
  export build count BASELINE
  exec "$top/tests/harness/xrun" --tray -- bash -c run_all
fi
run_all
