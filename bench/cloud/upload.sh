#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Upload benchmark: a 100 MiB file to zorvane-cloud on loopback (time and peak
# RSS growth against curl -F) and a 3840x2160 editor screenshot from the
# upload button to the link on the clipboard. Prints figures; never fails.
#   bench/cloud/upload.sh [build-dir] [runs]
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
runs=${2:-3}
server=${ZORVANE_CLOUD:-$build/bin/zorvane-cloud}
exec "$top/tests/harness/xrun" -- "$build/bench/bin/upload_bench" "$server" "$runs"
