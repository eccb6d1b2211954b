#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Clipboard round trip between two copies of zorvane (copy on one display,
# text on the other's clipboard) through zorvane-cloud on loopback: median
# and 95th percentile of N copies; then the CPU one idle copy uses over S
# seconds with its push poll open. Prints figures; never fails.
#   bench/sync/clipboard.sh [build-dir] [copies] [idle-seconds]
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
export ZORVANE_BIN_DIR="$build/bin"
exec "$top/tests/harness/xrun" -- "$build/bench/bin/clipboard_bench" "${2:-50}" "${3:-60}"
