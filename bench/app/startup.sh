#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up benchmark: time from exec to the tray icon embedded in trayer, and
# the resident memory 5 s after start, for zorvane and for a tray-only Qt
# program, median of 9 runs after a warm-up. A second tray-only program that
# makes one HTTP request at start shows the floor for a program that must be
# online from its start. Prints figures; never fails.
#   bench/app/startup.sh [build-dir]
# BASELINE=/path/to/another/zorvane measures that one too, in the same run.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
runs=${RUNS:-9}

measure() { # name command... -> prints "ms rss_kb" for one run
  local name=$1; shift
  local t0 t1 pid rss
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 2000); do
    if xwininfo -root -tree 2>/dev/null | grep -A50 '"panel"' | grep -q "\"$name\""; then
      break
    fi
    sleep 0.002
  done
  t1=$(date +%s%N)
  sleep 5
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  echo "$(( (t1 - t0) / 1000000 )) ${rss:-0}"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

bench() { # label name command...
  local label=$1 name=$2; shift 2
  measure "$name" "$@" >/dev/null # warm-up
  local out=()
  for _ in $(seq 1 "$runs"); do out+=("$(measure "$name" "$@")"); done
  local ms rss
  ms=$(printf '%s\n' "${out[@]}" | awk '{print $1}' | median)
  rss=$(printf '%s\n' "${out[@]}" | awk '{print $2}' | median)
  awk -v l="$label" -v ms="$ms" -v n="$runs" -v r="$rss" 'BEGIN {
    printf "%s: start to tray icon %d ms (median of %d), RSS after 5 s %.1f MB\n", l, ms, n, r / 1024 }'
  echo "$ms $rss" > "$TMPDIR/$label.result"
}

run_all() {
  bench minimal bench_minimaltray "$build/bench/bin/bench_minimaltray"
  bench minimal-net bench_minimaltray_net "$build/bench/bin/bench_minimaltray_net"
  bench zorvane zorvane "$build/bin/zorvane"
  if [ -n "${BASELINE:-}" ]; then
    bench baseline zorvane "$BASELINE"
  fi
  read -r mms mrss < "$TMPDIR/minimal.result"
  read -r nms nrss < "$TMPDIR/minimal-net.result"
  read -r zms zrss < "$TMPDIR/zorvane.result"
  awk -v z="$zms" -v m="$mms" -v r="$zrss" 'BEGIN {
    printf "start-up ratio zorvane/minimal: %.2f (target <= 1.2); idle RSS %.1f MB (target <= 26)\n", z / m, r / 1024 }'
  awk -v r="$zrss" -v n="$nrss" 'BEGIN {
    printf "idle RSS over the tray program with one request: %+.1f MB\n", (r - n) / 1024 }'
  if [ -n "${BASELINE:-}" ]; then
    read -r bms brss < "$TMPDIR/baseline.result"
    awk -v z="$bms" -v m="$mms" -v r="$brss" 'BEGIN {
      printf "baseline ratio to minimal: %.2f; idle RSS %.1f MB\n", z / m, r / 1024 }'
  fi
}

if [ -z "${ZORVANE_TEST_ROOT:-}" ]; then
  export -f measure median bench run_all
  export build runs BASELINE
  exec "$top/tests/harness/xrun" --tray -- bash -c run_all
fi
run_all
