#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole scrolling capture on a private X display: the test window scrolls
# a page of ROWS rows (20000 unless given) in a 600-pixel view, and
# "zorvane capture scroll --path" takes it without a running copy. Prints
# the wall time per screen height (600 pixels of picture) and the peak
# memory of the capturing process.
#   bench/capture/scroll.sh [ROWS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${ZORVANE_BUILD_DIR:-$here/../../build}
rows=${1:-20000}
exec "$here/../../tests/harness/xrun" --wm --size 1280x1024x24 -- bash -c '
  set -euo pipefail
  build=$1 rows=$2
  out=$ZORVANE_TEST_ROOT/long.png
  "$build/tests/bin/zorvane_scroll_fixture" --rows "$rows" < /dev/null > /dev/null &
  fixture=$!
  for _ in $(seq 100); do xdotool search --name ScrollFixture > /dev/null 2>&1 && break; sleep 0.1; done
  sleep 1
  xdotool mousemove 300 300
  start=$(date +%s.%N)
  /usr/bin/time -f "%M" -o "$ZORVANE_TEST_ROOT/rss" "$build/bin/zorvane" capture scroll --path "$out"
  end=$(date +%s.%N)
  kill "$fixture"
  height=$(python3 -c "import struct,sys; d=open(sys.argv[1],\"rb\").read(24); print(struct.unpack(\">I\", d[20:24])[0])" "$out")
  python3 - "$start" "$end" "$height" "$(cat "$ZORVANE_TEST_ROOT/rss")" <<PY
import sys
start, end, height, rss = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
print("scroll.sh: %d rows taken in %.2f s: %.0f ms per screen height (600 px); peak memory %.0f MB"
      % (height, end - start, (end - start) * 1000 / (height / 600), rss / 1024))
PY
' bash "$build" "$rows"
