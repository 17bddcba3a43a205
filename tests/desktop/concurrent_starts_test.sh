#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts at the same moment give exactly one window: two at once, then
# twenty at once. Every start but one ends by itself with status 0.
source "$(dirname "$0")/lib.sh"
desktop_setup

title="Aerimon - 免费软件"
for count in 2 20; do
  note "$count starts at once"
  pids=()
  for i in $(seq 1 "$count"); do
    start_program
    pids+=("$started_pid")
  done
  one_left() { [ "$(session_programs | grep -c .)" -eq 1 ]; }
  wait_until 10 one_left || fail "$(session_programs | grep -c .) instances still running"
  id=$(wait_for_window "$title" 10)
  sleep 0.5  # a late window would show up now
  [ "$(window_count "$title")" -eq 1 ] || fail "$(window_count "$title") windows after $count starts"
  survivor=$(session_programs)
  for p in "${pids[@]}"; do
    [ "$p" = "$survivor" ] && continue
    wait_exit "$p" 1
    [ "$exit_status" -eq 0 ] || fail "a second start ended with status $exit_status"
  done
  [ "$(xdotool search --all --onlyvisible --pid "$survivor" --name "$(title_pattern "$title")")" = "$id" ] ||
    fail "the window does not belong to the remaining instance"
  wmctrl -ic "$id"
  wait_exit "$survivor" 5
  [ "$exit_status" -eq 0 ] || fail "exit status $exit_status after closing"
done
echo PASS
