#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target built in <build>/tests/fuzz (scripts/sanitize.sh
# builds them) for a bounded time: first over its seed corpus
# tests/fuzz/corpus/<target>/ (so inputs that once failed are checked
# again), then on new inputs. Fails when any target crashes, hangs, runs
# out of memory, leaks or gets a sanitizer report; the failing input is
# kept in the artifacts folder, to be added to the target's corpus once
# fixed. New interesting inputs go to a scratch folder, not the repository.
#
#   scripts/fuzz.sh [build] [seconds per target]   (default build-asan, 30 s)
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-asan}
seconds=${2:-${ZORVANE_FUZZ_SECONDS:-30}}
source "$top/scripts/sanitizer-env.sh"
# Fuzz targets start no Qt GUI and must run fast: frame-pointer stacks.
export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=1
artifacts=${ZORVANE_FUZZ_ARTIFACTS:-$build/fuzz-artifacts}
mkdir -p "$artifacts"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

targets=("$build"/tests/fuzz/fuzz_*)
if [ ! -x "${targets[0]}" ]; then
  echo "fuzz: no fuzz targets in $build/tests/fuzz (configure with -DZORVANE_BUILD_FUZZ=ON)" >&2
  exit 1
fi
# One target per core at a time; each reports when it is done.
fuzz_one() {
  local bin=$1 name seeds dict=() start
  name=$(basename "$bin")
  seeds=$top/tests/fuzz/corpus/$name
  mkdir -p "$scratch/$name"
  if [ -f "$top/tests/fuzz/$name.dict" ]; then
    dict=(-dict="$top/tests/fuzz/$name.dict")
  fi
  start=$(date +%s)
  if "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    "${dict[@]}" -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$scratch/$name" "$seeds" \
    >"$artifacts/$name.log" 2>&1; then
    echo "fuzz: $name clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
      "$artifacts/$name.log" | grep -o '[0-9]*$') runs, $(( $(date +%s) - start )) s)"
  else
    echo "fuzz: $name FAILED; log and input in $artifacts" >&2
    tail -n 60 "$artifacts/$name.log" >&2
    touch "$scratch/$name.failed"
  fi
}
jobs=$(nproc)
echo "fuzz: ${#targets[@]} targets for ${seconds} s each, $jobs at a time"
running=0
for bin in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$bin" &
  running=$((running + 1))
done
wait
failed=()
for bin in "${targets[@]}"; do
  name=$(basename "$bin")
  [ -e "$scratch/$name.failed" ] && failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
