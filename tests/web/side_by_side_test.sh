#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The page beside the window: the real program's menu bar and client area
# on an X server with openbox, and the page's in headless Chromium, captured
# in the same views (the start state, each menu opened with the mouse, the
# About dialog up) and compared pixel by pixel. A pixel counts as different
# when its colours differ by more than 8 % (ImageMagick's compare -fuzz 8%).
# Prints each view's figure, also without the pixels of the page's text
# (and one pixel round them), which tells how much of it the two text
# rasterisers make; fails a view above its target (5 % at the start, 8 %
# with a menu or the About dialog up).
#   AERIMON_BIN   the program     AERIMON_SITE  the built page
# The pictures and the difference maps stay in ./side_by_side/.
source "$(dirname "$0")/../desktop/lib.sh"
desktop_setup
need_tools import compare convert identify node
[ -n "${AERIMON_SITE:-}" ] && [ -f "$AERIMON_SITE/index.html" ] || fail "AERIMON_SITE does not name the built page"
here=$(cd "$(dirname "$0")" && pwd)
out=$PWD/side_by_side
rm -rf "$out"
mkdir -p "$out"

# The window's views. A pointer resting over a control would light it: it
# rests off the window until a menu title is clicked, and then stays on the
# title, where it lights no item of the menu.
start_main_window
xdotool mousemove 0 0
read -r x y w h <<<"$(client_geometry "$id")"
# shoot VIEW: captures the window's menu bar and client area once two
# captures 0.2 s apart are the same (painting has ended; a loaded machine
# may take seconds), with what lies over them (a menu, the About dialog).
shoot() {
  local file=$out/window-$1.png previous=$out/window-$1-previous.png i
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$previous"
  for i in $(seq 1 50); do
    sleep 0.2
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$file"
    if [ "$(compare -metric AE "$file" "$previous" null: 2>&1 || true)" = 0 ]; then
      rm -f "$previous"
      return 0
    fi
    mv "$file" "$previous"
  done
  fail "$1: the window kept changing for 10 s"
}
# click_title X: clicks the menu bar at X px from the window's left edge.
click_title() { xdotool mousemove "$((x + $1))" "$((y + 10))" click 1; sleep 0.3; }

shoot start
click_title 22    # 文件
shoot menu-file
xdotool key Escape; sleep 0.3
click_title 60    # 复制
shoot menu-copy
xdotool key Escape; sleep 0.3
click_title 98    # 关于
wait_for_window "关于" 5 "$pid" >/dev/null
shoot about
xdotool key Return

# The page's views, and the same without its text.
node "$here/capture.mjs" "$AERIMON_SITE" "$out" --with-textless >/dev/null

failed=0
figure() {  # figure DIFFERENT TOTAL: "N of M (P %)"
  awk -v n="$1" -v t="$2" 'BEGIN { printf "%d of %d pixels (%.2f %%)", n, t, 100 * n / t }'
}
for view in start menu-file menu-copy about; do
  page=$out/page-$view.png window=$out/window-$view.png
  [ "$(identify -format %wx%h "$page")" = "$(identify -format %wx%h "$window")" ] ||
    fail "$view: the page's picture is $(identify -format %wx%h "$page"), the window's $(identify -format %wx%h "$window")"
  total=$(identify -format '%[fx:w*h]' "$window")
  different=$(compare -metric AE -fuzz 8% "$page" "$window" "$out/difference-$view.png" 2>&1 || true)
  # The page's text pixels, widened by one pixel: there the page's picture
  # takes the window's pixels, so that only the rest is counted.
  compare -fuzz 0 "$page" "$out/page-$view-textless.png" -compose src \
    -highlight-color white -lowlight-color black "$out/text-$view.png" 2>/dev/null || true
  convert "$out/text-$view.png" -morphology Dilate Square:1 "$out/text-$view.png"
  convert "$page" "$window" "$out/text-$view.png" -composite "$out/page-$view-window-text.png"
  untexted=$(compare -metric AE -fuzz 8% "$out/page-$view-window-text.png" "$window" null: 2>&1 || true)
  target=$([ "$view" = start ] && echo 5 || echo 8)
  echo "$view: $(figure "$different" "$total") differ, target <= $target %;" \
       "without the text: $(figure "$untexted" "$total")"
  if [ $((100 * different)) -gt $((target * total)) ]; then
    echo "FAIL: $view differs in more than $target % of its pixels (see $out)" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1

close_main_window "$id" "$pid"
echo PASS
