#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# File > Print in the real program while the default printer's queue refuses
# jobs: a message box says that nothing was printed, no job is queued, and
# the program goes on: once the queue takes jobs again, the next Print
# command prints. The test starts its own private scheduler, so the shared
# one is left alone.
source "$(dirname "$0")/lib.sh"
desktop_setup
need_tools cupsreject cupsaccept
printing_setup own
cupsreject "$AERIMON_CUPS_PRINTER"

start_main_window

note "File > Print while the queue refuses jobs"
file_print "$id"
close_nothing_printed_box "$pid"
is_running "$pid" || fail "the program ended"
[ "$(print_jobs)" -eq 0 ] || fail "a job was queued although the queue refuses jobs"

note "the queue takes jobs again; File > Print"
cupsaccept "$AERIMON_CUPS_PRINTER"
file_print "$id"
wait_until 30 printed_since 0 || { lpstat -W all -o >&2; fail "the second Print command printed nothing"; }
[ "$(print_jobs)" -eq 1 ] || fail "not one print job for the second Print command"
no_nothing_printed_box || fail "a message said nothing was printed"
echo PASS
