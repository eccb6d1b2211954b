#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times, on one headless KWin Wayland session (tests/harness/wlrun with its
# tray host), the global shortcut (an injected Print through KWin's fake
# input) to Zorvane's overlay on the screen, the exec of
# "zorvane --capture-region" to the overlay, and "flameshot gui" to its
# overlay where flameshot is installed. Prints a table of medians of 6,
# twice: on a session where the grab goes through the portal's screenshot,
# and on one whose desktop entry grants zorvane KWin's own screenshot
# interface (as the package's entry does).
#   bench/wayland/hotkey_overlay.sh [build folder, default build]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
ninja -C "$build" zorvane hotkey_overlay_bench zorvane-fakeinput zorvane-sniwatcher >/dev/null
export ZORVANE_SNI_WATCHER="$build/tests/bin/zorvane-sniwatcher"
export ZORVANE_FAKEINPUT="$build/tests/bin/zorvane-fakeinput"
echo "== through the portal's screenshot"
"$source_dir/tests/harness/wlrun" --tray -- \
  "$build/bench/bin/hotkey_overlay_bench" "$build/bin/zorvane"
echo "== through KWin's screenshot interface (granted by the desktop entry)"
"$source_dir/tests/harness/wlrun" --tray --grant-screenshots "$build/bin/zorvane" -- \
  "$build/bench/bin/hotkey_overlay_bench" "$build/bin/zorvane"
