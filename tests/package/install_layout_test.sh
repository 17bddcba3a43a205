#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks what a desktop relies
# on: the desktop entry's Exec= is an installed program, its Icon= is a
# 32x32 PNG in the hicolor theme, the metainfo's id and launchable name the
# installed desktop entry, its newest release is this build's version, and
# the installed programs load nothing from the build tree.
set -euo pipefail
: "${AERIMON_BUILD_DIR:?}" "${AERIMON_APP_ID:?}" "${AERIMON_VERSION:?}" "${AERIMON_SCRATCH:?}"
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
icon=$share/icons/hicolor/32x32/apps/$icon_name.png
if [ -f "$icon" ]; then
  geometry=$(identify -format '%m %wx%h' "$icon" 2>/dev/null || true)
  [ "$geometry" = "PNG 32x32" ] || fail "icon $icon_name.png is '$geometry', not a 32x32 PNG"
else
  fail "Icon=$icon_name has no 32x32 PNG in the hicolor theme"
fi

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
