#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every icon file is what draw_icon.py writes: the window's XPM, the SVG and
# the PNG sizes come from its one drawing, so a change made to one of the
# files by hand (or a drawing changed without writing the files again) fails.
set -euo pipefail
: "${AERIMON_SOURCE_DIR:?}" "${AERIMON_SCRATCH:?}"
resources=$AERIMON_SOURCE_DIR/src/ui/resources
work=$AERIMON_SCRATCH/icon-sources
rm -rf "$work"
mkdir -p "$work"
python3 "$resources/draw_icon.py" "$work"

failures=0
written=$(cd "$work" && find . -type f | sort)
committed=$(cd "$resources" && find . -type f \( -name '*.xpm' -o -name '*.svg' -o -name '*.png' \) | sort)
if [ "$written" != "$committed" ]; then
  echo "FAIL: draw_icon.py writes other files than those in src/ui/resources:" >&2
  diff <(echo "$committed") <(echo "$written") >&2 || true
  failures=1
fi
while read -r f; do
  cmp -s "$work/$f" "$resources/$f" || { echo "FAIL: $f is not what draw_icon.py writes" >&2; failures=1; }
done <<<"$written"
[ "$failures" -eq 0 ] || exit 1
echo "icon files are draw_icon.py's: $(wc -l <<<"$written")"
