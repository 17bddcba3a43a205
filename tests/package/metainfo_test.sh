#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The AppStream metainfo as software centres take it: it validates, and
# `appstreamcli compose` on the installed tree, the step that builds the
# distribution's software catalogue, keeps the application with its icon
# (a catalogue drops an application without an icon of 64x64 or larger).
set -euo pipefail
: "${AERIMON_BUILD_DIR:?}" "${AERIMON_APP_ID:?}" "${AERIMON_SCRATCH:?}"
work=$AERIMON_SCRATCH/metainfo
rm -rf "$work"
mkdir -p "$work"

appstreamcli validate --no-net --explain \
  "$AERIMON_BUILD_DIR/packaging/$AERIMON_APP_ID.metainfo.xml"

cmake --install "$AERIMON_BUILD_DIR" --prefix "$work/root/usr" >/dev/null
if ! appstreamcli compose --no-net --no-color --print-report=full --origin aerimon \
       --prefix=/usr --result-root="$work/out" --hints-dir="$work/hints" \
       "$work/root" >"$work/compose.log" 2>&1; then
  cat "$work/compose.log" >&2
  echo "FAIL: appstreamcli compose failed on the installed tree" >&2
  exit 1
fi
cat "$work/compose.log"

catalog=$work/out/usr/share/swcatalog/xml/aerimon.xml.gz
[ -f "$catalog" ] || { echo "FAIL: compose wrote no catalogue" >&2; exit 1; }
component=$(gzip -dc "$catalog" | sed -n "/<id>$AERIMON_APP_ID<\/id>/,/<\/component>/p")
[ -n "$component" ] || { echo "FAIL: the catalogue has no component $AERIMON_APP_ID" >&2; exit 1; }
failures=0
for size in 64 128; do
  if ! grep -q "<icon type=\"cached\" width=\"$size\" height=\"$size\">$AERIMON_APP_ID.png</icon>" <<<"$component"; then
    echo "FAIL: the component has no cached ${size}x$size icon" >&2
    failures=$((failures + 1))
  fi
  icon=$work/out/usr/share/swcatalog/icons/aerimon/${size}x$size/$AERIMON_APP_ID.png
  [ -f "$icon" ] || { echo "FAIL: compose wrote no ${size}x$size icon" >&2; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] || { echo "$component" >&2; exit 1; }
echo "catalogue component with icons: $(grep -c '<icon ' <<<"$component") entries"
