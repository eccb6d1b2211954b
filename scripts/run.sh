#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, starts the local zorvane-cloud on its
# default address (127.0.0.1:8765) and runs Zorvane. Without a DISPLAY it
# starts a virtual one (Xvfb + openbox + trayer) and prints its number.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# Only what building and running need; scripts/test.sh adds the tests'.
"$top/scripts/deps.sh" --run
"$top/scripts/build.sh" -DZORVANE_BUILD_TESTS=OFF -DZORVANE_BUILD_BENCH=OFF
build=${ZORVANE_BUILD_DIR:-$top/build}

pids=()
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

if [ -x "$build/bin/zorvane-cloud" ]; then
  if ! curl -s -o /dev/null "http://127.0.0.1:8765/" 2>/dev/null; then
    "$build/bin/zorvane-cloud" serve &
    pids+=($!)
    echo "zorvane-cloud serving on http://127.0.0.1:8765/"
  fi
fi

if [ -z "${DISPLAY:-}" ]; then
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 5 -noreset -nolisten tcp -screen 0 1920x1080x24 5>"$fifo" &
  pids+=($!)
  read -r num < "$fifo"; rm -f "$fifo"
  export DISPLAY=":$num"
  openbox --config-file "$top/tests/harness/openbox-rc.xml" &
  pids+=($!)
  sleep 0.5
  trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel \
    --height 32 --SetDockType true --transparent false --tint 0x444444 --expand false &
  pids+=($!)
  echo "Zorvane runs on the virtual display $DISPLAY (e.g. DISPLAY=$DISPLAY xdotool key Print)"
fi

"$build/bin/zorvane" "$@"
