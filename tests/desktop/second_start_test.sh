#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A second start hands over to the running instance and ends within a second
# with status 0, without a window of its own:
#  - with the running window minimised, that window comes back to its place
#    and size and is the active window;
#  - with the running window at its normal size but another window in front,
#    the running window keeps its geometry and becomes the active window.
source "$(dirname "$0")/lib.sh"
desktop_setup

title="Aerimon - 免费软件"
start_program
first=$started_pid
id=$(wait_for_window "$title" 10 "$first")
sleep 0.5  # let the first place settle
before=$(outer_geometry "$id")

# second_start: runs a second instance, watching that it never maps a
# window, and checks how and how fast it ends.
second_start() {
  local t0 t1 ms
  t0=$(date +%s%N)
  start_program
  local second=$started_pid
  while is_running "$second"; do
    [ -z "$(xdotool search --all --onlyvisible --pid "$second" 2>/dev/null)" ] ||
      fail "the second start showed a window"
    sleep 0.02
    [ $(( ($(date +%s%N) - t0) / 1000000 )) -lt 5000 ] || fail "the second start did not end"
  done
  t1=$(date +%s%N)
  wait_exit "$second" 1
  ms=$(((t1 - t0) / 1000000))
  note "second start ended after ${ms} ms with status $exit_status"
  [ "$exit_status" -eq 0 ] || fail "the second start ended with status $exit_status"
  [ "$ms" -le 1000 ] || fail "the second start took ${ms} ms"
}

at_place() { [ "$(outer_geometry "$id")" = "$before" ]; }
not_hidden() { ! wm_state "$id" | grep -q _NET_WM_STATE_HIDDEN; }
is_active() { [ "$(active_window)" -eq "$id" ]; }

note "running window minimised"
xdotool windowminimize --sync "$id"
wait_until 3 not_hidden && fail "the window did not minimise"
second_start
wait_until 3 not_hidden || fail "still minimised: $(wm_state "$id")"
wait_until 3 is_active || fail "not the active window after the restore"
# The window manager animates the restore: wait for the frame to land.
wait_until 3 at_place || fail "restored to $(outer_geometry "$id") instead of $before"
[ "$(window_count "$title")" -eq 1 ] || fail "$(window_count "$title") windows bear the title"

note "running window at normal size, another window in front"
start_program xmessage -title aerimon-test-other -geometry +0+0 "in front"
other_id=$(wait_for_window aerimon-test-other 10)
xdotool windowactivate --sync "$other_id" 2>/dev/null || true
wait_until 3 is_active && fail "the other window did not take the focus"
second_start
wait_until 3 is_active || fail "not the active window after the second start"
at_place || fail "moved to $(outer_geometry "$id") from $before"
sleep 0.3
at_place || fail "moved to $(outer_geometry "$id") from $before"
not_hidden || fail "hidden after the second start"
[ "$(window_count "$title")" -eq 1 ] || fail "$(window_count "$title") windows bear the title"

is_running "$first" || fail "the first instance ended"
echo PASS
