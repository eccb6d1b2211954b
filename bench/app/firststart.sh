#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# First-start memory: the resident memory 5 s after the start of a new
# installation (an empty configuration, so the first start's hint is
# given) and of a later start of the same one, median of 5 pairs. Run
# twice: on a session bus with a notification service (as every desktop
# has one), where the hint goes to the service, and without a bus, where
# the tray's balloon shows it; there, beside the floor: a tray-only Qt
# program with and without one balloon message. Prints figures; never
# fails.
#   bench/app/firststart.sh [build-dir]
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
runs=${RUNS:-5}

rss_after_start() { # home -> resident kB 5 s after the start
  HOME=$1 XDG_CONFIG_HOME=$1/.config XDG_DATA_HOME=$1/.local/share XDG_CACHE_HOME=$1/.cache \
    "$build/bin/zorvane" >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

rss_of() { # command... -> resident kB 5 s after its start
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

floor() {
  local plain=() message=()
  for _ in $(seq 1 "$runs"); do
    plain+=("$(rss_of "$build/bench/bin/bench_minimaltray")")
    message+=("$(rss_of "$build/bench/bin/bench_minimaltray_message")")
  done
  local p m
  p=$(printf '%s\n' "${plain[@]}" | median)
  m=$(printf '%s\n' "${message[@]}" | median)
  awk -v p="$p" -v m="$m" -v n="$runs" 'BEGIN {
    printf "floor, tray-only Qt program: %.1f MB, with one balloon message %.1f MB (%+.1f MB, median of %d)\n",
      p / 1024, m / 1024, (m - p) / 1024, n }'
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

pairs() { # label
  local first=() later=() home
  home=$(mktemp -d)
  for _ in $(seq 1 "$runs"); do
    rm -rf "$home" && mkdir -p "$home"
    first+=("$(rss_after_start "$home")")
    later+=("$(rss_after_start "$home")")
  done
  rm -rf "$home"
  local f l
  f=$(printf '%s\n' "${first[@]}" | median)
  l=$(printf '%s\n' "${later[@]}" | median)
  awk -v label="$1" -v f="$f" -v l="$l" -v n="$runs" 'BEGIN {
    printf "%s: first start %.1f MB, later start %.1f MB (%+.1f MB, median of %d)\n",
      label, f / 1024, l / 1024, (f - l) / 1024, n }'
}

with_service() {
  "$build/tests/bin/zorvane-sniwatcher" --notifications-only >/dev/null 2>&1 &
  local daemon=$!
  sleep 1
  pairs "with a notification service"
  kill "$daemon"
  wait "$daemon" 2>/dev/null
}

if [ -z "${ZORVANE_TEST_ROOT:-}" ]; then
  export -f rss_after_start rss_of floor median pairs with_service
  export build runs
  exec "$top/tests/harness/xrun" --tray -- bash -c \
    'dbus-run-session -- bash -c with_service 2>/dev/null; unset DBUS_SESSION_BUS_ADDRESS; pairs "tray balloon, no bus"; floor'
fi
pairs "as started"
