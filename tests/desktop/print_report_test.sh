#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# File > Print in the real program, chosen from the keyboard (Alt, Down to
# open the File menu, Return on its first item), with a real print scheduler
# whose default destination is a PDF printer: one job arrives and its
# document holds the report's lines in order.
# Uses the scheduler of scripts/lib/printing.sh when CUPS_SERVER and
# AERIMON_CUPS_SPOOL are set (scripts/test starts it), else starts its own.
# With AERIMON_REPORT_PDF set, the job's document is copied there.
source "$(dirname "$0")/lib.sh"
desktop_setup
need_tools pdftotext pdfinfo
work=$(mktemp -d /tmp/aerimon-print-test.XXXXXX)
trap 'desktop_cleanup; rm -rf "$work"' EXIT
printing_setup shared
lpstat -d | grep -q "$AERIMON_CUPS_PRINTER" || fail "the PDF printer is not the default destination"
jobs_before=$(print_jobs)

start_main_window
note "File > Print"
file_print "$id"

# The job is complete once the scheduler has passed it on; its document (the
# PDF the program produced) stays in the spool folder as d<job>-001.
wait_until 30 printed_since "$jobs_before" || { lpstat -W all -o >&2; fail "no print job completed"; }
[ "$(print_jobs)" -eq $((jobs_before + 1)) ] || fail "not one print job for one Print command"
job=$(lpstat -W completed -o "$AERIMON_CUPS_PRINTER" | awk '{print $1}' | sed 's/.*-//' | sort -n | tail -1)
document=$(printf '%s/d%05d-001' "$AERIMON_CUPS_SPOOL" "$job")
[ -f "$document" ] || fail "the job's document $document is not in the spool folder"
[ "$(pdfinfo "$document" | awk '/^Pages:/ {print $2}')" = 1 ] || fail "the report is not one page"

pdftotext -layout "$document" - |
  sed -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//' | grep -v '^$' >"$work/lines" || true
cat >"$work/expected" <<'LINES'
Aerimon - 免费软件
Dry Bulb Temperature = 20.0 Celsius
Dry Bulb Temperature = 293.2 Kelvin
Dry Bulb Temperature = 68.0 Fahrenheit
Wet Bulb Temperature = 14.0 Celsius
Wet Bulb Temperature = 287.2 Kelvin
Wet Bulb Temperature = 57.2 Fahrenheit
% Saturation = 51.02 %
Enthalpy = 38.60 kJ/kg
Moisture Content = 8.92 g/m3
Moisture Content = 0.00749 kg/kg of dry air
Barometric Pressure = 101.325 kPa
Velocity = 0.0 m/s
Velocity Pressure = 0.00 Pa
LINES
diff -u "$work/expected" "$work/lines" >&2 || fail "the printed lines are not the report's"

no_nothing_printed_box || fail "a message said nothing was printed"
is_running "$pid" || fail "the program ended"
if [ -n "${AERIMON_REPORT_PDF:-}" ]; then cp "$document" "$AERIMON_REPORT_PDF"; fi
echo PASS
