#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Files window given 100,000 files by a stand-in server on loopback: time to
# the list shown, the longest stall, RSS before and after. Prints figures;
# never fails.
#   bench/files/longlist.sh [build-dir [files]]
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
QT_XCB_GL_INTEGRATION=none exec "$top/tests/harness/xrun" --wm -- \
  "$build/bench/bin/longlist_bench" ${2:+"$2"}
