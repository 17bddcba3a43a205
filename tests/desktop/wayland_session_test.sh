#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on a Wayland session, under a headless weston compositor of
# the test's own with XWayland:
#  - with an X server beside Wayland (DISPLAY set) and no platform chosen,
#    the program runs on the X server: its window is found there, centred
#    on the screen, and a second start hands over to it;
#  - with the platform chosen (QT_QPA_PLATFORM=wayland), that choice stands:
#    the window is a Wayland toplevel and there is none on the X server;
#  - with only Wayland there, it runs natively, and a second start hands
#    over to the running window and ends with status 0 without a window.
source "$(dirname "$0")/lib.sh"
desktop_setup
need_tools weston Xwayland

# weston's XWayland needs the X socket folder, which an X server makes.
[ -d /tmp/.X11-unix ] || fail "no /tmp/.X11-unix for XWayland"

socket="wayland-aerimon-$$"
log="$desktop_runtime_dir/weston.log"
start_program weston --backend=headless-backend.so --socket="$socket" --xwayland \
  --width=1280 --height=1024 --log="$log"
weston_pid=$started_pid
xwayland_listening() { grep -q 'xserver listening on display' "$log" 2>/dev/null; }
wait_until 10 xwayland_listening || fail "weston did not start: $(tail -n 5 "$log" 2>/dev/null)"
xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)
note "weston on $socket, XWayland on $xwayland_display"
# XWayland starts with its first client; weston manages X windows once its
# window manager has announced itself on the root window.
xwm_ready() {
  xprop -display "$xwayland_display" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
wait_until 10 xwm_ready || fail "no window manager on XWayland $xwayland_display"

unset QT_QPA_PLATFORM
export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland
export DISPLAY=$xwayland_display

# on_wayland LOG: the program's Wayland log shows its main window as a toplevel.
on_wayland() { grep -aq "xdg_toplevel@[0-9]*\.set_title(\"$main_title\")" "$1"; }

# hand_over [env...]: a second start with the same session ends within a
# second with status 0, without a window of its own.
hand_over() {
  local t0 ms second_log="$desktop_runtime_dir/second.log"
  t0=$(date +%s%N)
  start_program env "$@" WAYLAND_DEBUG=client "$AERIMON_BIN" 2>"$second_log"
  wait_exit "$started_pid" 5
  ms=$((($(date +%s%N) - t0) / 1000000))
  note "second start ended after ${ms} ms with status $exit_status"
  [ "$exit_status" -eq 0 ] || fail "the second start ended with status $exit_status"
  [ "$ms" -le 1000 ] || fail "the second start took ${ms} ms"
  if grep -aq "get_toplevel" "$second_log"; then fail "the second start showed a window"; fi
}

note "XWayland there, no platform chosen: the X server"
start_program env WAYLAND_DEBUG=client "$AERIMON_BIN" 2>"$desktop_runtime_dir/x11.log"
first=$started_pid
id=$(wait_for_window "$main_title" 10 "$first")
if on_wayland "$desktop_runtime_dir/x11.log"; then fail "the window went to Wayland"; fi
# The program asks the X server for the centred place (the window's size
# hints carry it). weston's X window manager publishes no frame extents, so
# the place is the client area's; where the compositor then puts the window
# is its own choice (weston puts the first X window of its session at a
# place of its own and honours the request from then on).
read -r sw sh <<<"$(screen_size)"
asked_centred() {
  local x y w h
  read -r x y <<<"$(xprop -id "$id" WM_NORMAL_HINTS | sed -n 's/.*user specified location: *\([-0-9]*\), *\([-0-9]*\).*/\1 \2/p')"
  read -r _ _ w h <<<"$(client_geometry "$id")"
  [ -n "$x" ] && near "$x" $(((sw - w) / 2)) 1 && near "$y" $(((sh - h) / 2)) 1
}
wait_until 3 asked_centred || fail "the window did not ask for the centre of ${sw}x$sh: $(xprop -id "$id" WM_NORMAL_HINTS)"
hand_over
[ "$(window_count "$main_title")" -eq 1 ] || fail "$(window_count "$main_title") windows bear the title"
is_running "$first" || fail "the running instance ended"
kill "$first"; wait_exit "$first" 5

note "platform chosen by the user: Wayland, though XWayland is there"
start_program env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$AERIMON_BIN" \
  2>"$desktop_runtime_dir/chosen.log"
first=$started_pid
wait_until 10 on_wayland "$desktop_runtime_dir/chosen.log" || fail "no Wayland toplevel"
[ "$(window_count "$main_title")" -eq 0 ] || fail "a window appeared on the X server"
kill "$first"; wait_exit "$first" 5

note "only Wayland: native, and a second start hands over"
unset DISPLAY
start_program env WAYLAND_DEBUG=client "$AERIMON_BIN" 2>"$desktop_runtime_dir/native.log"
first=$started_pid
wait_until 10 on_wayland "$desktop_runtime_dir/native.log" || fail "no Wayland toplevel"
hand_over
is_running "$first" || fail "the running instance ended"
[ "$(grep -ac 'get_toplevel' "$desktop_runtime_dir/native.log")" -eq 1 ] ||
  fail "the running instance made another window"
kill "$first"; wait_exit "$first" 5
is_running "$weston_pid" || fail "weston ended during the test"
note "ok"
