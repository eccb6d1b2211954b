#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of Zorvane at home on a Russian or German desktop, made on Xvfb
# from the built program (build/bin/zorvane):
#   save-dialog-ru.png, save-dialog-de.png   the editor's Save dialog
#   notification-dbus-ru.png                 the "Saved to ..." notice as the
#                                            desktop's notification service gets it
#   tray-balloon-de.png                      the same notice as the tray's balloon
#   sni-menu.png                             the tray menu opened in a
#                                            StatusNotifierItem host (gtk-sni-tray)
#   sni-menu-layout.png                      the item's dbusmenu layout as text
#
#   scripts/screenshots/desktop-language.sh [OUT]     (OUT: /tmp/zorvane-shots)
#
# Runs inside tests/harness/xrun: its own display, HOME and session bus.
# ZORVANE_SHOTS_TRACE=1 shows each step.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${ZORVANE_BUILD_DIR:-$top/build}
bin=$build/bin
convert=/usr/bin/convert # ImageMagick's, not a stand-in earlier in PATH

if [ "${ZORVANE_SHOTS_PHASE:-}" = "" ]; then
  out=${1:-/tmp/zorvane-shots}
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  for tool in "$bin/zorvane" "$build/tests/bin/zorvane-sniwatcher" "$convert" xwd xdotool gdbus \
    dbus-monitor; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/deps.sh, then build)" >&2; exit 1; }
  done
  export ZORVANE_SNI_WATCHER="$build/tests/bin/zorvane-sniwatcher"
  ZORVANE_SHOTS_PHASE=sni "$top/tests/harness/xrun" --sni -- "$0" "$out"
  ZORVANE_SHOTS_PHASE=host "$top/tests/harness/xrun" --wm -- dbus-run-session -- "$0" "$out"
  ZORVANE_SHOTS_PHASE=balloon "$top/tests/harness/xrun" --tray -- "$0" "$out"
  ls -l "$out"
  exit 0
fi

out=$1
root=$ZORVANE_TEST_ROOT
[ -z "${ZORVANE_SHOTS_TRACE:-}" ] || set -x
pids=()
stop_all() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
}
trap stop_all EXIT

# until SECONDS command...: polls until the command succeeds.
until_ok() {
  local limit=$1
  shift
  local deadline=$(( $(date +%s) + limit ))
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s)" -lt "$deadline" ] || { echo "timed out: $*" >&2; return 1; }
    sleep 0.2
  done
}

settings() {
  local file=English.en.qm
  case $1 in
    ru) file=Russian.ru.qm ;;
    de) file=Deutsch.de.qm ;;
  esac
  mkdir -p "$XDG_CONFIG_HOME/Zorvane"
  # Every endpoint at a closed loopback port: nothing leaves the machine.
  cat >"$XDG_CONFIG_HOME/Zorvane/Zorvane.conf" <<CONF
[General]
ask_before_upload=false
language=$1
language_file=$file
desktop_notifications=$2
quick_save=$3
save_folder=$root/saved
api_url=http://127.0.0.1:9/api/
site_url=http://127.0.0.1:9/
push_url=http://127.0.0.1:9/push/
broker_url=http://127.0.0.1:9/
analytics_url=http://127.0.0.1:9/collect
CONF
  mkdir -p "$root/saved"
}

app_pid=
start_app() {
  "$bin/zorvane" >"$root/zorvane-$1.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
}

stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
}

app_windows() {
  { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true; } | sort
}

# Waits for a visible window of the program that was not in the list $1.
new_window() {
  local before=$1 w
  for _ in $(seq 1 150); do
    for w in $(app_windows); do
      if ! grep -qx "$w" <<<"$before"; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.2
  done
  return 1
}

shot_window() { # window file
  sleep 1 # let it paint
  xwd -silent -frame -id "$1" | "$convert" xwd:- "$2"
}

shot_screen() { # file [crop]
  sleep 1
  if [ -n "${2:-}" ]; then
    xwd -silent -root | "$convert" xwd:- -crop "$2" +repage "$1"
  else
    xwd -silent -root | "$convert" xwd:- "$1"
  fi
}

text_png() { # file title text-file
  "$convert" -background white -fill black -font DejaVu-Sans-Mono -pointsize 14 \
    -border 12 -bordercolor white label:"$2
$(cat "$3")" "$1"
}

# A picture to edit: the desktop captured by the program itself.
picture() {
  [ -f "$root/picture.png" ] || "$bin/zorvane" capture full --path "$root/picture.png" >/dev/null
}

editor=
# Opens the picture in the editor.
open_editor() {
  local before
  before=$(app_windows)
  "$bin/zorvane" open "$root/picture.png" >/dev/null 2>&1 &
  editor=$(new_window "$before")
  xdotool windowactivate --sync "$editor" 2>/dev/null || true
  sleep 0.5
}

# The editor's Save dialog (Ctrl+Shift+S always asks); echoes the dialog.
open_save_dialog() {
  local before
  before=$(app_windows)
  xdotool key --clearmodifiers ctrl+shift+s
  new_window "$before"
}

sni_item() {
  gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
    -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
    RegisteredStatusNotifierItems | grep -o "'[^']*'" | head -1 | tr -d "'"
}

has_item() { [ -n "$(sni_item)" ]; }

phase_sni() {
  picture
  # Russian: the tray menu, the Save dialog and the notice sent over D-Bus.
  settings ru true true
  dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
    >"$root/notify.txt" 2>&1 &
  pids+=($!)
  start_app ru
  until_ok 30 has_item
  local item service path menu
  item=$(sni_item)
  service=${item%%/*}
  path=/${item#*/}
  menu=$(gdbus call --session -d "$service" -o "$path" -m org.freedesktop.DBus.Properties.Get \
    org.kde.StatusNotifierItem Menu | grep -o "'/[^']*'" | tr -d "'")
  gdbus call --session -d "$service" -o "$menu" -m com.canonical.dbusmenu.AboutToShow 0 >/dev/null
  gdbus call --session -d "$service" -o "$menu" -m com.canonical.dbusmenu.GetLayout -- 0 -1 '@as []' \
    >"$root/layout.txt"
  {
    echo "item: $item   menu: $menu"
    echo
    # One line per entry: its label (the access key after "_") and hotkey.
    python3 - "$root/layout.txt" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for props in re.findall(r"<\(\d+, \{([^}]*)\}", text):
    if "'type': <'separator'>" in props:
        print("  " + "-" * 40)
        continue
    label = re.search(r"'label': <'([^']*)'>", props)
    keys = re.search(r"'shortcut': <\[\[([^\]]*)\]\]>", props)
    line = "  " + (label.group(1) if label else "?")
    if keys:
        line = line.ljust(44) + "+".join(k.strip(" '") for k in keys.group(1).split(","))
    if "'children-display': <'submenu'>" in props:
        line += "  >"
    if "'enabled': <false>" in props:
        line += "  (off)"
    print(line)
PY
  } >"$root/layout-labels.txt"
  text_png "$out/sni-menu-layout.png" "com.canonical.dbusmenu GetLayout (language ru)" \
    "$root/layout-labels.txt"

  local dialog
  open_editor
  dialog=$(open_save_dialog)
  shot_window "$dialog" "$out/save-dialog-ru.png"
  xdotool key Escape
  sleep 1
  # A quick save: "Saved to ..." goes to the notification service.
  xdotool windowactivate --sync "$editor" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+s
  until_ok 30 sh -c "ls '$root/saved' | grep -q ."
  until_ok 30 grep -q "member=Notify" "$root/notify.txt"
  sleep 1
  sed -n '/member=Notify/,$p' "$root/notify.txt" | head -40 >"$root/notify-call.txt"
  text_png "$out/notification-dbus-ru.png" \
    "org.freedesktop.Notifications.Notify as Zorvane sends it (language ru)" "$root/notify-call.txt"
  stop_app

  # German: the Save dialog.
  settings de true true
  start_app de
  until_ok 30 has_item
  open_editor
  dialog=$(open_save_dialog)
  shot_window "$dialog" "$out/save-dialog-de.png"
  xdotool key Escape
  stop_app
}

# Russian, in a StatusNotifierItem host that draws the icons and opens
# their menus (gtk-sni-tray, with its own watcher on this session bus).
phase_host() {
  settings ru true false
  # The host now and then trips over its own watcher while both start: it
  # ends at once then, and another start goes through.
  local try host
  for try in 1 2 3; do
    gtk-sni-tray-standalone --watcher --bottom --end --size 32 >>"$root/gtk-sni-tray.log" 2>&1 &
    host=$!
    pids+=("$host")
    if until_ok 30 sh -c "kill -0 $host && gdbus call --session -d org.kde.StatusNotifierWatcher \
      -o /StatusNotifierWatcher -m org.freedesktop.DBus.Properties.Get \
      org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered | grep -q true"; then
      break
    fi
    kill -0 "$host" 2>/dev/null && { echo "the tray host did not come up" >&2; return 1; }
    [ "$try" -lt 3 ] || { echo "the tray host ended three times" >&2; return 1; }
  done
  sleep 1
  start_app ru
  until_ok 30 has_item
  sleep 3
  local bar
  bar=$(xdotool search --onlyvisible --class gtk-sni-tray 2>/dev/null | head -1 || true)
  [ -n "$bar" ] || bar=$(xdotool search --onlyvisible --name gtk-sni-tray 2>/dev/null | head -1)
  eval "$(xdotool getwindowgeometry --shell "$bar")"
  # The bar's only icon sits at its end.
  xdotool mousemove $((X + WIDTH - 16)) $((Y + HEIGHT / 2))
  sleep 0.3
  xdotool click 3
  sleep 2
  shot_screen "$out/sni-menu.png" 600x460+1320+620
  xdotool key Escape
  stop_app
}

phase_balloon() {
  # German, an XEmbed tray (trayer) and no notification service: the notice
  # of a quick save comes as the tray's balloon.
  picture
  settings de false true
  start_app de
  until_ok 30 sh -c "xdotool search --onlyvisible --pid $app_pid | head -1 | grep -q ."
  sleep 2
  open_editor
  xdotool key --clearmodifiers ctrl+s
  until_ok 30 sh -c "ls '$root/saved' | grep -q ."
  # The editor hides after a save; the balloon stands above the tray.
  sleep 2
  shot_screen "$out/tray-balloon-de.png" 760x300+1160+780
  stop_app
}

case "$ZORVANE_SHOTS_PHASE" in
  sni) phase_sni ;;
  host) phase_host ;;
  balloon) phase_balloon ;;
esac
