#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# File > Print in the real program when the print scheduler has no printer:
# a message box says that nothing was printed; once it is closed the program
# goes on (a Copy still works) and no job was queued. The test starts its own
# private scheduler and removes its printer, leaving the shared one alone.
source "$(dirname "$0")/lib.sh"
desktop_setup
[ -n "${AERIMON_SOURCE_DIR:-}" ] || fail "AERIMON_SOURCE_DIR does not name the sources"
for tool in lpstat lpadmin xclip; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup test installs it)"
done
# shellcheck source=/dev/null
source "$AERIMON_SOURCE_DIR/scripts/lib/printing.sh"
trap 'desktop_cleanup; stop_printing' EXIT
start_printing
[ -n "${AERIMON_CUPS_SPOOL:-}" ] || fail "no private print scheduler"
lpadmin -x "$AERIMON_CUPS_PRINTER"
[ -z "$(lpstat -v 2>/dev/null)" ] || fail "the private scheduler still has a printer"

start_program
pid=$started_pid
id=$(wait_for_window "Aerimon - 免费软件" 10 "$pid")
xdotool windowactivate --sync "$id"
note "File > Print with no printer"
xdotool key alt; sleep 0.2
xdotool key Down; sleep 0.3
xdotool key Return

box=$(wait_for_window "Aerimon: nothing was printed" 10 "$pid")
note "the message box is shown; OK"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
wait_until 5 eval '[ "$(window_count "Aerimon: nothing was printed")" -eq 0 ]' ||
  fail "the message box did not close"

is_running "$pid" || fail "the program ended"
[ -z "$(lpstat -W all -o 2>/dev/null)" ] || fail "a job was queued although there is no printer"

note "the program goes on: Copy > Veloc"
xdotool windowactivate --sync "$id"
xdotool key alt; sleep 0.2
xdotool key Right; sleep 0.2
xdotool key Down; sleep 0.3
xdotool key v
velocity_copied() { xclip -o -selection clipboard 2>/dev/null | grep -q '^Velocity Pressure =  0.00 Pa'; }
wait_until 3 velocity_copied || fail "the program did not go on after the message"
echo PASS
