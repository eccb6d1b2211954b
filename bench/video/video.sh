#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Video recorder benchmark: 10 s at 25 fps of a 623 x 500 and of a
# 1920 x 1080 area, as MP4 and as GIF, of a window whose picture changes
# every frame. Prints frames written against frames expected, ffmpeg's CPU,
# our process's CPU while recording and the time from Stop to the preview.
# Prints figures; never fails.
#   bench/video/video.sh [build-dir]
# VIDEO_BENCH_SECONDS changes the length; VIDEO_BENCH_ONLY=small or large
# runs one size; VIDEO_BENCH_FORMAT=mp4 or gif one format.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
# The 1920 x 1080 area sits below the 39-pixel toolbar: the screen is taller.
exec "$top/tests/harness/xrun" --size 1940x1200x24 -- "$build/bench/bin/video_bench" "$build/bin"
