#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Files window benchmark: 100 and 1000 files of one user on zorvane-cloud on
# loopback, opened from the tray entry: time to the cards laid out, to every
# thumbnail shown, requests in flight, RSS growth, and scrolling the window
# from top to bottom. Prints figures; never fails.
#   bench/files/files.sh [build-dir [kept-data-dir]]
# FILES_BENCH_ONLY=100 or 1000 runs one size. Like the program, the benchmark
# draws its widgets without OpenGL, so its first window does not load the GL
# driver (about 47 MiB of llvmpipe library pages and some 40 ms here).
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
server=${ZORVANE_CLOUD:-$build/bin/zorvane-cloud}
exec "$top/tests/harness/xrun" --wm -- "$build/bench/bin/files_bench" "$server" ${2:+"$2"}
