#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The recorder's CPU with and without sound: 10 s of a 623 x 500 MP4 (see
# video.sh) with no sound, with the desktop's sound and with the desktop's
# sound and a microphone mixed, from a PipeWire of its own (with its
# PulseAudio service) whose null sink plays a steady tone. Prints ffmpeg's
# and our CPU per run, and the sound server's CPU over all runs. Never fails.
#   bench/video/sound.sh [build-dir]
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
root=$(mktemp -d /tmp/zorvane-soundbench.XXXXXX)
run="$root/run"
mkdir -m 700 "$run"
pids=()
stop() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$root"
}
trap stop EXIT
export XDG_RUNTIME_DIR="$run" HOME="$root" XDG_CONFIG_HOME="$root/config" XDG_STATE_HOME="$root/state"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus"
cat >"$root/bus.conf" <<CONF
<busconfig><type>session</type><listen>$DBUS_SESSION_BUS_ADDRESS</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
CONF
wait_for() { for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done; return 1; }
dbus-daemon --config-file="$root/bus.conf" --nofork --nopidfile >"$root/dbus.log" 2>&1 &
pids+=($!)
wait_for test -S "$run/bus" || { echo "no session bus"; exit 0; }
pipewire >"$root/pipewire.log" 2>&1 &
pids+=($!)
wait_for test -S "$run/pipewire-0" || { echo "PipeWire did not start"; exit 0; }
wireplumber >"$root/wireplumber.log" 2>&1 &
pids+=($!)
pipewire-pulse >"$root/pipewire-pulse.log" 2>&1 &
pids+=($!)
server=("${pids[@]:1}")
wait_for pactl info || { echo "pipewire-pulse does not answer"; exit 0; }
pactl load-module module-null-sink sink_name=bench_speakers >/dev/null
pactl load-module module-null-sink sink_name=bench_mic_in >/dev/null
pactl load-module module-remap-source master=bench_mic_in.monitor source_name=bench_mic >/dev/null
# The defaults are kept by the session manager, which may still be connecting.
wait_for sh -c 'pactl set-default-sink bench_speakers && pactl set-default-source bench_mic &&
  [ "$(pactl get-default-sink)" = bench_speakers ] && [ "$(pactl get-default-source)" = bench_mic ]'
gst-launch-1.0 -q audiotestsrc freq=1000 ! audioconvert ! pulsesink device=bench_speakers &
pids+=($!)
gst-launch-1.0 -q audiotestsrc freq=440 ! audioconvert ! pulsesink device=bench_mic_in &
pids+=($!)
sleep 1

ticks() {
  local sum=0
  for pid in "${server[@]}"; do
    read -r -a stat <"/proc/$pid/stat" && sum=$((sum + stat[13] + stat[14]))
  done
  echo "$sum"
}
hz=$(getconf CLK_TCK)
# The recorder's own test folder (xrun) has a runtime folder of its own:
# the sound server is named by its socket instead.
export PULSE_SERVER="unix:$run/pulse/native"
for sound in none desktop both; do
  before=$(ticks)
  start=$(date +%s.%N)
  VIDEO_BENCH_SOUND=$sound VIDEO_BENCH_FORMAT=mp4 VIDEO_BENCH_ONLY=small \
    "$top/tests/harness/xrun" --size 1940x1200x24 -- "$build/bench/bin/video_bench" "$build/bin" |
    sed "s/^/[$sound] /"
  after=$(ticks)
  end=$(date +%s.%N)
  awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" -v n="$sound" \
    'BEGIN { printf "[%s] sound server (pipewire, wireplumber, pipewire-pulse) CPU %.1f %% over the run\n", n, 100 * t / hz / (e - s) }'
done
