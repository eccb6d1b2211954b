#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs the whole test suite. Each GUI
# test starts its own Xvfb (+ openbox + trayer when it needs them) and each
# cloud test its own zorvane-cloud on 127.0.0.1, so nothing else needs to
# be running. Exits with ctest's status.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh" -DZORVANE_BUILD_TESTS=ON -DZORVANE_BUILD_BENCH=ON
build=${ZORVANE_BUILD_DIR:-$top/build}
set +e
ctest --test-dir "$build" --output-on-failure -j2 "$@"
status=$?
"$top/scripts/skips.sh" "$build"
exit $status
