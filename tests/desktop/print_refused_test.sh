#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# File > Print in the real program while the default printer's queue refuses
# jobs: a message box says that nothing was printed, no job is queued, and
# the program goes on: once the queue takes jobs again, the next Print
# command prints. The test starts its own private scheduler, so the shared
# one is left alone.
source "$(dirname "$0")/lib.sh"
desktop_setup
[ -n "${AERIMON_SOURCE_DIR:-}" ] || fail "AERIMON_SOURCE_DIR does not name the sources"
for tool in lpstat cupsreject cupsaccept; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup test installs it)"
done
# shellcheck source=/dev/null
source "$AERIMON_SOURCE_DIR/scripts/lib/printing.sh"
trap 'desktop_cleanup; stop_printing' EXIT
start_printing
[ -n "${AERIMON_CUPS_SPOOL:-}" ] || fail "no private print scheduler"
cupsreject "$AERIMON_CUPS_PRINTER"

print() {
  xdotool windowactivate --sync "$id"
  xdotool key alt; sleep 0.2
  xdotool key Down; sleep 0.3
  xdotool key Return
}
no_box() { [ "$(window_count "Aerimon: nothing was printed")" -eq 0 ]; }
job_count() { lpstat -W all -o "$AERIMON_CUPS_PRINTER" | grep -c . || true; }

start_program
pid=$started_pid
id=$(wait_for_window "Aerimon - 免费软件" 10 "$pid")

note "File > Print while the queue refuses jobs"
print
box=$(wait_for_window "Aerimon: nothing was printed" 10 "$pid")
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
wait_until 5 no_box || fail "the message box did not close"
is_running "$pid" || fail "the program ended"
[ "$(job_count)" -eq 0 ] || fail "a job was queued although the queue refuses jobs"

note "the queue takes jobs again; File > Print"
cupsaccept "$AERIMON_CUPS_PRINTER"
print
job_done() { [ "$(job_count)" -eq 1 ] && [ -z "$(lpstat -o "$AERIMON_CUPS_PRINTER")" ]; }
wait_until 30 job_done || { lpstat -W all -o >&2; fail "the second Print command printed nothing"; }
no_box || fail "a message said nothing was printed"
echo PASS
