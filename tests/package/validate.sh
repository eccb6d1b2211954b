#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one validator on the packages in PACKAGE_DIR:
#   validate.sh metadata|unit|lintian PACKAGE_DIR
#   metadata  desktop-file-validate on the desktop entries and
#             appstreamcli validate --no-net on the AppStream metadata
#   unit      systemd-analyze verify on the service (skipped without it)
#   lintian   lintian on both packages: no errors (every tag is printed)
# Exit 77 means skipped.
set -uo pipefail
check=$1 dir=$2
debs=("$dir"/zorvane_*.deb "$dir"/zorvane-cloud_*.deb)
for deb in "${debs[@]}"; do
  [ -f "$deb" ] || { echo "validate: no package $deb" >&2; exit 1; }
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for deb in "${debs[@]}"; do
  dpkg-deb -x "$deb" "$root" || exit 1
done

status=0
run() { # prints the command and its output; any failure fails the check
  echo "+ $*"
  "$@" || status=1
}

case "$check" in
metadata)
  run desktop-file-validate "$root/usr/share/applications/org.zorvane.Zorvane.desktop"
  run desktop-file-validate "$root/usr/share/zorvane/autostart/zorvane.desktop"
  run appstreamcli validate --no-net "$root/usr/share/metainfo/org.zorvane.Zorvane.metainfo.xml"
  ;;
unit)
  if ! command -v systemd-analyze >/dev/null; then
    echo "skipped: systemd-analyze is not installed"
    exit 77
  fi
  unit=$root/usr/lib/systemd/system/zorvane-cloud.service
  echo "+ systemd-analyze verify --man=no $unit"
  # verify reports unknown keys and bad values on stderr but still
  # exits 0: any output is a failure.
  out=$(systemd-analyze verify --man=no "$unit" 2>&1) || status=1
  if [ -n "$out" ]; then
    echo "$out"
    status=1
  fi
  ;;
lintian)
  # Every tag down to info and pedantic ones is shown; only errors fail.
  run lintian --fail-on error --display-info --pedantic --tag-display-limit 0 "${debs[@]}"
  ;;
*)
  echo "validate: unknown check $check" >&2
  exit 2
  ;;
esac
exit $status
