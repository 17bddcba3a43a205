#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# File > Print in the real program while the print scheduler is stopped
# (SIGSTOP: it holds its socket but answers nothing). While the report waits
# for the scheduler the window repaints, answers the clipboard and takes
# commands; within a few seconds a message box says that the print service
# does not answer (not that there is no printer); no job reaches the queue.
# Closing the window while a report is still waiting ends the program at
# once. Once the scheduler runs again, the next Print command prints.
# The test starts its own private scheduler and stops and continues only
# that process, by its id; the exit trap always lets it run again.
source "$(dirname "$0")/lib.sh"
desktop_setup
need_tools xclip import compare identify
printing_setup own
[ -n "${aerimon_printing_pid:-}" ] || fail "no process id of the private print scheduler"
scheduler=$aerimon_printing_pid
work=$(mktemp -d /tmp/aerimon-print-stopped.XXXXXX)
continue_scheduler() { kill -CONT "$scheduler" 2>/dev/null || true; }
stop_scheduler() { kill -STOP "$scheduler"; }
trap 'continue_scheduler; desktop_cleanup; rm -rf "$work"' EXIT
# Ended from outside (a time-out, Ctrl+C): the exit trap still runs.
trap 'exit 1' TERM INT HUP

now_ms() { date +%s%3N; }

# copy_psych: Copy > Psych from the keyboard.
copy_psych() {
  xdotool windowactivate --sync "$id"
  xdotool key alt; sleep 0.3
  xdotool key Right; sleep 0.3
  xdotool key Down; sleep 0.3
  xdotool key p
}
clipboard_has() {  # the clipboard (read within 2 s) holds the text $1
  timeout 2 xclip -o -selection clipboard >"$work/clip" 2>/dev/null &&
    grep -qF -- "$1" "$work/clip"
}
# shot NAME: a picture of the main window's client area.
shot() { import -window "$id" "$work/$1.png"; }
# same_picture A B: the two pictures differ in at most 1 % of the pixels.
same_picture() {
  local differing total
  differing=$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 >/dev/null || true)
  total=$(identify -format '%[fx:w*h]' "$work/$1.png")
  [ "${differing%%.*}" -le $((total / 100)) ]
}
# start_logged_window: start_main_window, with the program's standard error
# (where it also says why nothing was printed) in $work/stderr.
start_logged_window() {
  start_program sh -c 'exec "$0" 2>>"$1"' "$AERIMON_BIN" "$work/stderr"
  pid=$started_pid
  id=$(wait_for_window "$main_title" 10 "$pid")
}
nothing_printed_lines() { grep 'nothing was printed' "$work/stderr" || true; }

start_logged_window
sleep 0.5
shot before
jobs_before=$(print_jobs)

note "the scheduler stops; File > Print"
stop_scheduler
asked=$(now_ms)
file_print "$id"
sleep 0.5
is_running "$pid" || fail "the program ended"

note "the window answers while the report waits"
no_nothing_printed_box || fail "the message came before the scheduler could answer"
copy_psych
wait_until 3 clipboard_has 'Relative Humidity =  51.02 %' ||
  fail "the window did not answer the Copy command and the clipboard while the report waited"
xdotool windowunmap --sync "$id"
xdotool windowmap --sync "$id"
sleep 0.5
shot during
same_picture before during || fail "the window did not repaint while the report waited"

note "the message says the print service does not answer"
wait_until 15 eval '[ "$(window_count "$nothing_printed_title")" -gt 0 ]' ||
  fail "no message within 15 s of File > Print"
told=$(now_ms)
text=$(nothing_printed_lines)
[ "$(grep -c . <<<"$text")" -eq 1 ] || fail "not one reason for one Print command: $text"
grep -q 'The print service does not answer' <<<"$text" ||
  fail "the message does not say that the print service does not answer: $text"
if grep -q 'No default printer' <<<"$text"; then fail "the message blames the default printer: $text"; fi
note "message after $((told - asked)) ms"
xdotool key Return
wait_until 5 no_nothing_printed_box || fail "the message box did not close"

note "the scheduler runs again: nothing was queued while it was stopped; File > Print prints"
continue_scheduler
wait_until 10 eval 'lpstat -r 2>/dev/null | grep -q "scheduler is running"' ||
  fail "the scheduler does not answer after it was continued"
[ "$(print_jobs)" -eq "$jobs_before" ] || fail "a job was queued while the scheduler did not answer"
file_print "$id"
wait_until 30 printed_since "$jobs_before" || { lpstat -W all -o >&2; fail "the Print command printed nothing"; }
[ "$(print_jobs)" -eq $((jobs_before + 1)) ] || fail "not one print job for the Print command"
no_nothing_printed_box || fail "a message said nothing was printed"
[ "$(nothing_printed_lines | grep -c .)" -eq 1 ] || fail "a reason was given for the job that printed"

note "the scheduler stops again; File > Print, then the window is closed while the report waits"
stop_scheduler
file_print "$id"
sleep 1
no_nothing_printed_box || fail "the message came before the scheduler could answer"
closed=$(now_ms)
wmctrl -ic "$id"
wait_exit "$pid" 3
ended=$(now_ms)
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after closing during a pending print"
note "the program ended $((ended - closed)) ms after the close"

note "the scheduler runs again: the report given up at the close was not queued"
continue_scheduler
wait_until 10 eval 'lpstat -r 2>/dev/null | grep -q "scheduler is running"' ||
  fail "the scheduler does not answer after it was continued"
sleep 1
[ "$(print_jobs)" -eq $((jobs_before + 1)) ] || fail "a job was queued after the program had ended"
echo PASS
