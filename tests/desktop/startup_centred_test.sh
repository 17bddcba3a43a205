#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A first start shows one window, its outer frame (title bar and border as
# the window manager draws them) centred on the screen, and nothing else.
source "$(dirname "$0")/lib.sh"
desktop_setup

start_main_window

read -r sw sh <<<"$(screen_size)"
centred() {
  local x y w h
  read -r x y w h <<<"$(outer_geometry "$id")"
  near "$x" $(((sw - w) / 2)) 1 && near "$y" $(((sh - h) / 2)) 1
}
# The frame is known only once the window manager has mapped the window;
# the program then settles the place within a moment.
if ! wait_until 3 centred; then
  fail "outer frame $(outer_geometry "$id") (frame $(frame_extents "$id")) not centred on ${sw}x${sh}"
fi
read -r l r t b <<<"$(frame_extents "$id")"
[ "$t" -gt 0 ] || fail "the window manager drew no title bar: frame $l $r $t $b"
note "outer frame $(outer_geometry "$id") on ${sw}x${sh}, frame $l $r $t $b"

# The place holds: no later move.
sleep 0.5
centred || fail "the window moved after settling: $(outer_geometry "$id")"

others=$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$id" || true)
[ -z "$others" ] || fail "the program shows other windows too: $others"

close_main_window "$id" "$pid"
echo PASS
