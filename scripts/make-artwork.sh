#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Renders the raster artwork in resources/ from the SVG sources in
# resources/src/. The results are committed, so a normal build never needs
# this script; run it after changing a source.
#
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert (imagemagick).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
res=$root/resources
src=$res/src

for tool in rsvg-convert convert; do
  command -v "$tool" >/dev/null || {
    echo "make-artwork: $tool not found (apt-get install librsvg2-bin imagemagick)" >&2
    exit 1
  }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# PNGs without timestamps or other chunks that change from run to run.
png() { # svg-file out-file size
  rsvg-convert -w "$3" -h "$3" "$1" -o "$tmp/raw.png"
  convert "$tmp/raw.png" -define png:exclude-chunks=date,time -strip "$2"
}

# --- toolbar buttons: one glyph, four looks ---------------------------------
# A glyph source draws with currentColor on a 32x32 canvas; its first and last
# lines are the <svg> tags. Each state picks a glyph colour and a backdrop.
declare -A glyph=(
  [crop]=crop [arrow]=arrow [write56]=line [font2]=rectangle
  [resize11]=text [blur]=blur [add_screen]=add-picture [reply8]=undo
  [share14]=redo [copy]=copy [diskette2]=save
)
declare -A colour=([n]='#e8e8e8' [h]='#ffffff' [a]='#ffffff' [f]='#8c8c8c')
declare -A backdrop=(
  [n]=''
  [h]='<rect x="1" y="1" width="30" height="30" rx="5" fill="#fff" fill-opacity="0.14"/>'
  [a]='<rect x="1" y="1" width="30" height="30" rx="5" fill="#3498db"/>'
  [f]=''
)

state_svg() { # glyph-name state out-svg
  {
    echo '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
    echo "${backdrop[$2]}"
    sed '1d;$d' "$src/buttons/$1.svg" | sed "s/currentColor/${colour[$2]}/g"
    echo '</svg>'
  } >"$3"
}

mkdir -p "$res/buttons"
for base in "${!glyph[@]}"; do
  for st in n h a f; do
    state_svg "${glyph[$base]}" "$st" "$tmp/state.svg"
    png "$tmp/state.svg" "$res/buttons/${base}_$st.png" 32
  done
done
# Undo and redo are also looked up under their own disabled names.
cp "$res/buttons/reply8_f.png" "$res/buttons/undo_f.png"
cp "$res/buttons/share14_f.png" "$res/buttons/redo_f.png"

png "$src/upload.svg" "$res/buttons/cloud-backup-up-arrow.png" 24

# --- application and tray icons ---------------------------------------------
png "$src/app-icon.svg" "$res/icon_main.png" 128
for s in 16 24 32 48; do
  rsvg-convert -w $s -h $s "$src/tray.svg" -o "$tmp/tray$s.png"
done
convert "$tmp/tray16.png" "$tmp/tray24.png" "$tmp/tray32.png" "$tmp/tray48.png" "$res/favicon.ico"
png "$src/tray-offline.svg" "$res/favicon2.png" 48

# --- cursor fallback: the arrow's tip is pixel (0,0) ------------------------
mkdir -p "$res/cursors"
png "$src/cursor.svg" "$res/cursors/cursor_win.png" 32

# --- loading spinner: 12 frames, one bar step each --------------------------
frames=()
for i in $(seq 0 11); do
  sed "s/@ANGLE@/$((i * 30))/" "$src/loading.svg" >"$tmp/frame.svg"
  rsvg-convert -w 48 -h 48 "$tmp/frame.svg" -o "$tmp/frame$i.png"
  frames+=("$tmp/frame$i.png")
done
# GIF has one-bit transparency: blend the soft edges onto white (the spinner
# is shown over white panels) and keep only the untouched background clear.
convert -delay 8 -loop 0 -dispose background "${frames[@]}" \
  -background white -alpha remove -transparent white "$res/loading.gif"

# --- account panel background -----------------------------------------------
rsvg-convert -w 480 -h 360 "$src/photobg.svg" -o "$tmp/photobg.png"
convert "$tmp/photobg.png" -strip -interlace none -quality 85 "$res/photobg.jpg"

# --- palette for GIF screen recordings (shipped beside the executable) ------
# 16x16 = 256 entries: the 6x6x6 colour cube followed by 40 greys.
{
  echo "P3 16 16 255"
  for r in 0 51 102 153 204 255; do
    for g in 0 51 102 153 204 255; do
      for b in 0 51 102 153 204 255; do echo "$r $g $b"; done
    done
  done
  for i in $(seq 1 40); do v=$((i * 255 / 41)); echo "$v $v $v"; done
} >"$tmp/palette.ppm"
convert "$tmp/palette.ppm" -define png:exclude-chunks=date,time -strip "$res/palette.png"

echo "make-artwork: done"
