# SPDX-License-Identifier: GPL-3.0-or-later
# What the desktop runners (wlrun, gnomerun, swayrun) share; sourced, with
# runner (the runner's name), root (its private folder) and pids (what it
# started, in order) set by the runner.

# wait_until WHAT PID LOG check...: runs check until it succeeds, up to
# $ZORVANE_XRUN_WAIT seconds (default wait_limit, else 20); fails loudly
# with the helper's log when the helper ends first or the time is up.
wait_until() {
  local what=$1 pid=$2 log=$3
  shift 3
  local limit=${ZORVANE_XRUN_WAIT:-${wait_limit:-20}}
  local deadline=$(( $(date +%s%N) + limit * 1000000000 ))
  while ! "$@" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$runner: $what ended before it was up; the test was not run" >&2
      cat "$log" >&2
      echo "$runner: test folder kept at $root" >&2
      return 1
    fi
    if [ "$(date +%s%N)" -ge "$deadline" ]; then
      echo "$runner: $what was not up within $limit s; the test was not run" >&2
      cat "$log" >&2
      echo "$runner: test folder kept at $root" >&2
      return 1
    fi
    sleep 0.02
  done
}

has_owner() {
  gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}

# stop_started NAMES...: adds the services the bus started on demand under
# these names to pids, then ends everything in pids by PID, the last
# started first (TERM, then KILL after two seconds).
stop_started() {
  local name pid p i
  for name in "$@"; do
    pid=$(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
      -m org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null |
      sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
    [ -n "$pid" ] && [ "$pid" != $$ ] && pids+=("$pid")
  done
  for ((i=${#pids[@]}-1; i>=0; i--)); do
    kill "${pids[$i]}" 2>/dev/null
  done
  for p in "${pids[@]}"; do
    for _ in $(seq 1 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.02; done
    kill -9 "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
}
