#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An instance killed with SIGKILL leaves its lock and socket behind; the next
# start still becomes the running instance and shows its window, and a start
# after that hands over to it.
source "$(dirname "$0")/lib.sh"
desktop_setup

title="Aerimon - 免费软件"
start_program
killed=$started_pid
wait_for_window "$title" 10 "$killed" >/dev/null
kill -9 "$killed"
wait_exit "$killed" 5
left=$(ls "$XDG_RUNTIME_DIR")
note "left behind: $(echo $left)"
echo "$left" | grep -q '\.lock$' || fail "no lock file left behind, nothing was tried"

start_program
next=$started_pid
id=$(wait_for_window "$title" 5 "$next")
is_running "$next" || fail "the next start did not stay"

# The channel works again: a further start hands over and ends.
start_program
third=$started_pid
wait_exit "$third" 2
[ "$exit_status" -eq 0 ] || fail "the start after recovery ended with status $exit_status"
[ "$(window_count "$title")" -eq 1 ] || fail "$(window_count "$title") windows bear the title"

wmctrl -ic "$id"
wait_exit "$next" 5
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after closing"
echo PASS
