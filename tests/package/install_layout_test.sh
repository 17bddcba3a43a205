#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks what a desktop relies
# on: the desktop entry's Exec= is an installed program, its Icon= is in the
# hicolor theme at every size as an opaque PNG (32x32 the window icon's own
# pixels, the larger sizes the same design) and as an SVG, each installed
# program has its manual page, the copyright and changelog are in
# share/doc/aerimon/, the metainfo's id and launchable name the
# installed desktop entry, its newest release is this build's version, and
# the installed programs load nothing from the build tree.
set -euo pipefail
: "${AERIMON_BUILD_DIR:?}" "${AERIMON_SOURCE_DIR:?}" "${AERIMON_APP_ID:?}" "${AERIMON_VERSION:?}" "${AERIMON_SCRATCH:?}"
dest=$AERIMON_SCRATCH/install-layout
rm -rf "$dest"
cmake --install "$AERIMON_BUILD_DIR" --prefix "$dest/usr" >/dev/null

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
field() {  # field FILE KEY: the value of KEY= in the desktop entry's main group
  sed -n "/^\[Desktop Entry\]/,/^\[/s/^$2=//p" "$1" | head -n 1
}

share=$dest/usr/share
desktop=$share/applications/$AERIMON_APP_ID.desktop
metainfo=$share/metainfo/$AERIMON_APP_ID.metainfo.xml
for f in "$desktop" "$metainfo"; do
  [ -f "$f" ] || { fail "not installed: ${f#$dest}"; }
done
[ "$failures" -eq 0 ] || exit 1

program=$(field "$desktop" Exec | cut -d' ' -f1)
[ -x "$dest/usr/bin/$program" ] || fail "Exec=$program is not an installed program in bin/"

icon_name=$(field "$desktop" Icon)
window_icon=$AERIMON_SOURCE_DIR/src/ui/resources/aerimon.xpm
mkdir -p "$dest/icons"
pixels() {  # pixels SIZE: the window icon with each pixel repeated to SIZE
  local file=$dest/icons/window-$1.png
  [ -f "$file" ] || convert "$window_icon" -filter point -resize "$1x$1" "$file"
  echo "$file"
}
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/$icon_name.png
  if [ ! -f "$icon" ]; then
    fail "Icon=$icon_name has no ${size}x$size PNG in the hicolor theme"
    continue
  fi
  geometry=$(identify -format '%m %wx%h %[opaque]' "$icon" 2>/dev/null || true)
  [ "${geometry,,}" = "png ${size}x$size true" ] \
    || fail "icon ${size}x$size/$icon_name.png is '$geometry', not an opaque ${size}x$size PNG"
  # The sizes that are whole multiples of 32 repeat each of the window
  # icon's pixels; at 32 they are those pixels.
  if [ $((size % 32)) -eq 0 ]; then
    differing=$(compare -metric AE "$icon" "$(pixels "$size")" null: 2>&1 || true)
    [ "$differing" = 0 ] || fail "icon ${size}x$size is not the window icon's pixels ($differing differ)"
  fi
done
svg=$share/icons/hicolor/scalable/apps/$icon_name.svg
if [ -f "$svg" ]; then
  for size in 32 256; do
    rsvg-convert -w "$size" -h "$size" -b white "$svg" -o "$dest/icons/svg-$size.png"
    differing=$(compare -metric AE "$dest/icons/svg-$size.png" "$(pixels "$size")" null: 2>&1 || true)
    [ "$differing" = 0 ] \
      || fail "the scalable icon drawn at ${size}x$size is not the window icon's design ($differing pixels differ)"
  done
else
  fail "Icon=$icon_name has no scalable SVG in the hicolor theme"
fi

for program in "$dest"/usr/bin/*; do
  page=$share/man/man1/${program##*/}.1.gz
  [ -f "$page" ] || fail "${program##*/} has no manual page ${page#$dest}"
done
for f in copyright changelog.gz; do
  [ -f "$share/doc/aerimon/$f" ] || fail "not installed: /usr/share/doc/aerimon/$f"
done

id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo" | head -n 1)
[ "$id" = "$AERIMON_APP_ID" ] || fail "metainfo id '$id' is not $AERIMON_APP_ID"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$share/applications/$launchable" ] || fail "launchable '$launchable' is not an installed desktop entry"
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$release" = "$AERIMON_VERSION" ] || fail "newest release in the metainfo is '$release', the build is $AERIMON_VERSION"

# The installed tree as a whole, the way software centres read it.
appstreamcli validate-tree --no-net "$dest/usr" >"$dest/validate-tree.log" 2>&1 \
  || { cat "$dest/validate-tree.log" >&2; fail "appstreamcli validate-tree"; }

for exe in "$dest"/usr/bin/*; do
  if readelf -d "$exe" | grep -E 'R(UN)?PATH' | grep -qF "$AERIMON_BUILD_DIR"; then
    fail "${exe#$dest} still looks for libraries in the build tree"
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "installed layout ok"
