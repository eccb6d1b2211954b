#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole tree with clang, AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer into build-asan/ (or $ZORVANE_ASAN_BUILD_DIR),
# runs the whole test suite there, then every fuzz target of tests/fuzz for
# a bounded time (scripts/fuzz.sh). Undefined behaviour stops a program at
# the first report; leaks are reported at exit, minus the system libraries
# named in tests/sanitizers/lsan.supp. Extra arguments go to ctest.
#
#   scripts/sanitize.sh [--no-fuzz] [ctest args...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORVANE_ASAN_BUILD_DIR:-$top/build-asan}
fuzz=1
if [ "${1:-}" = --no-fuzz ]; then
  fuzz=0
  shift
fi
"$top/scripts/deps.sh"

launcher=()
if command -v ccache >/dev/null; then
  # Paths relative to the checkout: another clone reuses the same objects.
  export CCACHE_BASEDIR=$top CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# -O1 and line tables only: readable reports at a fraction of the build time.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang "${launcher[@]}" -DZORVANE_SANITIZE=ON -DZORVANE_BUILD_FUZZ=ON \
  -DZORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

source "$top/scripts/sanitizer-env.sh"
status=0
ctest --test-dir "$build" --output-on-failure -j2 "$@" || status=$?
"$top/scripts/skips.sh" "$build"
if [ "$fuzz" = 1 ]; then
  "$top/scripts/fuzz.sh" "$build" || status=1
fi
exit $status
