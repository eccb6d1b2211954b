#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages zorvane_<version>_<arch>.deb and
# zorvane-cloud_<version>_<arch>.deb into the current folder (or OUT_DIR):
#
#   scripts/package.sh [OUT_DIR]
#   sudo apt install ./zorvane_*.deb ./zorvane-cloud_*.deb
#
# Installs what is missing (scripts/deps.sh), builds only the programs and
# the packaging files in build/ (or $ZORVANE_BUILD_DIR) and packs them
# with CPack.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORVANE_BUILD_DIR:-$top/build}
out=$(mkdir -p "${1:-$PWD}" && cd "${1:-$PWD}" && pwd)

"$top/scripts/deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
else
  cmake -S "$top" -B "$build" >/dev/null
fi
cmake --build "$build" --target zorvane zorvane-cloud zorvane_packaging_files

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$stage" >/dev/null
for deb in "$stage"/*.deb; do
  cp "$deb" "$out/"
  echo "$out/$(basename "$deb")"
done
