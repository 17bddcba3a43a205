#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real aerimon-calc with a weather file, zones and their summary: exit
# statuses, what goes to which stream, and files that appear only whole.
#   weather_inputs_test.sh PATH-TO-aerimon-calc FIXTURE-FOLDER
set -uo pipefail
calc=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME EXPECTED-STATUS ARGS...: the tool's streams in $work/out and $work/err.
run() {
  local name=$1 expected=$2
  shift 2
  "$calc" "$@" >"$work/out" 2>"$work/err" </dev/null
  local status=$?
  [ "$status" -eq "$expected" ] || fail "$name: exit status $status, expected $expected: $(head -c 300 "$work/err")"
}

epw=$data/three_days.epw
count_line="aerimon-calc: 72 records: 58 computed, 12 outside the calculator's range, 2 missing a value"

run "a weather file" 0 --epw "$epw"
[ "$(wc -l <"$work/out")" -eq 73 ] || fail "a weather file: $(wc -l <"$work/out") lines, expected a header and 72 rows"
[ "$(cat "$work/err")" = "$count_line" ] || fail "a weather file: standard error is $(cat "$work/err")"
cp "$work/out" "$work/serial.csv"

"$calc" --epw - <"$epw" >"$work/out" 2>/dev/null || fail "from standard input: exit status $?"
cmp -s "$work/out" "$work/serial.csv" || fail "--epw - differs from --epw FILE"
run "on four threads" 0 --epw "$epw" --jobs 4
cmp -s "$work/out" "$work/serial.csv" || fail "--jobs 4 differs from one thread"

# The summary on standard error, before the count line, which ends it.
run "a summary" 0 --epw "$epw" --zone A1 --zone 'cold:dry=..5' --zone-summary
serial_header=$(head -n 1 "$work/serial.csv")
[ "$(head -n 1 "$work/out")" = "${serial_header%,note},in_A1,in_cold,note" ] ||
  fail "a summary: header $(head -n 1 "$work/out")"
expected_err="zone,inside,percent_of_records,percent_of_records_with_data
A1,0,0.00,0.00
cold,26,36.11,36.62
$count_line"
[ "$(cat "$work/err")" = "$expected_err" ] || fail "a summary: standard error is $(cat "$work/err")"

# ... or in a file, which appears only once the whole input was read.
run "a summary file" 0 --epw "$epw" --zone 'cold:dry=..5' --zone-summary "$work/summary.csv"
[ "$(cat "$work/summary.csv")" = "$(printf '%s\n' "${expected_err}" | sed -n '1p;3p')" ] ||
  fail "a summary file holds $(cat "$work/summary.csv")"
[ "$(cat "$work/err")" = "$count_line" ] || fail "a summary file: standard error is $(cat "$work/err")"

# While the run reads, no file of the summary's is there: a run ended by a
# signal leaves none behind.
mkdir "$work/live"
mkfifo "$work/rows"
(printf 'dry,rh\n20,50\n'; exec sleep 30) >"$work/rows" &
writer=$!
"$calc" --csv --zone A1 --zone-summary "$work/live/s.csv" <"$work/rows" >/dev/null 2>&1 &
reader=$!
sleep 1
[ -z "$(ls -A "$work/live")" ] || fail "a running summary already left $(ls -A "$work/live")"
kill -TERM "$reader" 2>/dev/null
wait "$reader" 2>/dev/null
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
[ -z "$(ls -A "$work/live")" ] || fail "an interrupted run left $(ls -A "$work/live")"

# Not a weather file: the rows before the bad record, then its line; no
# count line and no summary.
mkdir "$work/cut"
run "a record cut short" 1 --epw "$data/cut_record.epw" --zone A1 --zone-summary "$work/cut/summary.csv"
[ "$(wc -l <"$work/out")" -eq 6 ] || fail "a record cut short: $(wc -l <"$work/out") lines, expected a header and 5 rows"
[ "$(cat "$work/err")" = "aerimon-calc: line 14: not an EPW record: 9 fields, fewer than the 10 from the year to the station pressure" ] ||
  fail "a record cut short: standard error is $(cat "$work/err")"
[ -z "$(ls -A "$work/cut")" ] || fail "a record cut short left $(ls -A "$work/cut")"

printf 'dry,wet\n20,14\n' >"$work/rows.csv"
run "a CSV given as a weather file" 1 --epw "$work/rows.csv"
grep -q "^aerimon-calc: line 1: not an EPW weather file" "$work/err" || fail "a CSV as a weather file: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "a CSV as a weather file wrote $(cat "$work/out")"

# Zones on a CSV with named columns.
printf 'time,dry,rh\nnoon,20,50\n' | "$calc" --csv --zone recommended >"$work/out" 2>"$work/err" ||
  fail "zones on a CSV: exit status $?"
[ "$(tail -n 1 "$work/out" | cut -d, -f1,2)" = "noon,50" ] || fail "zones on a CSV: $(tail -n 1 "$work/out")"
[ "$(tail -n 1 "$work/out" | rev | cut -d, -f1)" = "1" ] || fail "zones on a CSV: not inside"

# Usage errors: status 2, a message naming the problem, nothing written.
usage() {
  local name=$1 message=$2
  shift 2
  run "$name" 2 "$@"
  grep -qF -- "aerimon-calc: $message" "$work/err" || fail "$name: standard error is $(head -n 1 "$work/err")"
  [ ! -s "$work/out" ] || fail "$name: wrote $(head -c 200 "$work/out")"
}
usage "two inputs" "--epw and --csv are two inputs: give one" --epw "$epw" --csv
usage "zones without rows" "--zone and --zone-summary go with --csv or --epw" 20 14 --zone A1
usage "an unknown zone" "--zone names recommended, A1, A2, A3, A4 or NAME:" --epw "$epw" --zone A9
usage "a zone twice" "--zone A1 is given twice" --epw "$epw" --zone A1 --zone A1
usage "a summary of no zone" "--zone-summary counts the records inside each --zone: give one" --epw "$epw" --zone-summary
usage "no weather file" "cannot read the weather file '$work/none.epw': No such file or directory" --epw "$work/none.epw"
usage "a folder as the weather file" "cannot read the weather file '$work': it is a folder" --epw "$work"
usage "a summary into a missing folder" "cannot write the zone summary to '$work/no/s.csv'" \
  --epw "$epw" --zone A1 --zone-summary "$work/no/s.csv"
# Where a file may go is the chart's rule: a device is no file to replace.
usage "a device as the summary" \
  "cannot write the zone summary to '/dev/null': it is a character device, not a regular file" \
  --epw "$epw" --zone A1 --zone-summary /dev/null

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
