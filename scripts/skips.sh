#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# After a ctest run in BUILD: lists every test function that skipped itself
# (QtTest's "SKIP" lines), so that a skip is never mistaken for a pass.
# Programs that skip as a whole also show as "Not Run" / skipped in ctest's
# own summary.
#
#   scripts/skips.sh BUILD
set -uo pipefail
log=${1:?build folder}/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
skips=$(grep -E '^SKIP   : ' "$log" | sort -u)
if [ -z "$skips" ]; then
  echo "skipped test functions: 0"
else
  echo "skipped test functions: $(printf '%s\n' "$skips" | wc -l)"
  printf '%s\n' "$skips"
fi
