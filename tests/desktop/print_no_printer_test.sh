#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# File > Print in the real program when the print scheduler has no printer:
# a message box says that nothing was printed; once it is closed the program
# goes on (a Copy still works) and no job was queued. The test starts its own
# private scheduler and removes its printer, leaving the shared one alone.
source "$(dirname "$0")/lib.sh"
desktop_setup
need_tools lpadmin xclip
printing_setup own
lpadmin -x "$AERIMON_CUPS_PRINTER"
[ -z "$(lpstat -v 2>/dev/null)" ] || fail "the private scheduler still has a printer"

start_main_window
note "File > Print with no printer"
file_print "$id"
note "the message box is shown; OK"
close_nothing_printed_box "$pid"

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
