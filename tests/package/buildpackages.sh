#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the already built tree into OUT_DIR with CPack (nothing is compiled).
#   buildpackages.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out"
ls -l "$out"/*.deb
