#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Zorvane needs to build, run and test;
# with --run only those it needs to build and run. Only packages that are
# missing are installed.
set -euo pipefail

# What building and running Zorvane and zorvane-cloud need (scripts/run.sh).
packages=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev qtbase5-private-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
  qtmultimedia5-dev libqt5multimedia5-plugins qt5-image-formats-plugins gstreamer1.0-plugins-good gstreamer1.0-libav
  libqt5x11extras5-dev libx11-dev libxfixes-dev libxext-dev libxtst-dev libx11-xcb-dev libxcb1-dev libxcb-shm0-dev
  libquazip1-qt5-dev libssl-dev libisal-dev ffmpeg
  libcpp-httplib-dev libsqlite3-dev libsodium-dev libstb-dev
  libjpeg62-turbo-dev libpng-dev nlohmann-json3-dev libpq-dev
  qttranslations5-l10n librsvg2-bin
  libtesseract-dev tesseract-ocr-eng tesseract-ocr-rus tesseract-ocr-deu libzbar-dev libqrencode-dev
  # Sound in recordings: pactl asks the desktop's sound server for its
  # sources.
  pulseaudio-utils
  # run.sh's own display where there is none, and its check for a running
  # zorvane-cloud.
  xvfb openbox trayer curl fonts-dejavu-core
)
# Wayland sessions: the toolkit's Wayland platform, what the Wayland code is
# built from, and GStreamer reading the desktop's screen cast.
wayland_run_packages=(
  qtwayland5 libwayland-dev plasma-wayland-protocols
  gstreamer1.0-pipewire gstreamer1.0-plugins-base gstreamer1.0-plugins-ugly gstreamer1.0-plugins-bad
  gstreamer1.0-tools
)
# What the tests and benchmarks add (scripts/test.sh).
test_packages=(
  libbenchmark-dev sqlite3 nginx-light ssl-cert openssl postgresql-15
  # The web area's tests in a real browser (tests/server/tst_webarea.py).
  chromium chromium-driver python3-selenium
  # The X11 StatusNotifierItem test's session bus; the pictures of
  # scripts/screenshots (ImageMagick, a StatusNotifierItem host).
  dbus-daemon imagemagick haskell-gtk-sni-tray-utils
  xdotool xclip x11-utils x11-xkb-utils x11-apps x11-xserver-utils
  xserver-xorg-core xserver-xorg-video-dummy
  dpkg-dev fakeroot file desktop-file-utils appstream lintian systemd
  clang libclang-rt-14-dev ccache
  qrencode
  # The tests run a PipeWire of their own with its PulseAudio service and
  # play tones into it.
  pipewire pipewire-pulse wireplumber
)
# The headless Wayland test session (tests/harness/wlrun): KWin on a virtual
# output, the desktop portal with its KDE backend, PipeWire, the clipboard
# tools. Their recommendations are not needed.
wayland_packages=(
  kwin-wayland xdg-desktop-portal xdg-desktop-portal-kde plasma-workspace
  qml-module-org-kde-kirigami2 qml-module-qtquick-controls2 qml-module-qtquick-layouts
  qml-module-org-kde-pipewire pipewire wireplumber wl-clipboard
  dbus-daemon dbus-bin libglib2.0-bin
)
# The headless GNOME test session (tests/harness/gnomerun), beside the
# Wayland packages above: GNOME Shell, its portal backend and gjs (the
# shell's notification service). Their recommendations are not needed.
gnome_packages=(gnome-shell mutter xdg-desktop-portal-gnome gjs)
# The headless sway test session (tests/harness/swayrun): sway with swaybar,
# the portal's wlroots backend (its screenshots are grim's) and GTK's (the
# Access dialog), and wtype for keys. Their recommendations are not needed.
sway_packages=(sway xdg-desktop-portal-wlr grim xdg-desktop-portal-gtk wtype)

# --run: only what building and running need.
run_only=0
[ "${1:-}" = --run ] && run_only=1
no_recommends=("${wayland_run_packages[@]}")
if [ "$run_only" = 0 ]; then
  packages+=("${test_packages[@]}")
  no_recommends+=("${wayland_packages[@]}" "${gnome_packages[@]}" "${sway_packages[@]}")
fi

missing=() wayland_missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
for p in "${no_recommends[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    wayland_missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ ${#wayland_missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]} ${wayland_missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi
if [ ${#wayland_missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    --no-install-recommends "${wayland_missing[@]}"
fi
