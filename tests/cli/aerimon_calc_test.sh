#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real aerimon-calc: exit statuses, where its messages go, and a reader
# that goes away before the output is written.
#   aerimon_calc_test.sh PATH-TO-aerimon-calc
set -uo pipefail
calc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect NAME STATUS STDOUT-PATTERN STDERR-PATTERN INPUT ARGS...
# The patterns are extended regular expressions matched against the whole
# stream; an empty pattern means the stream must be empty.
expect() {
  local name=$1 status=$2 out_pattern=$3 err_pattern=$4 input=$5
  shift 5
  printf '%b' "$input" | "$calc" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$name: exit status $got, expected $status"
  check_stream "$name" stdout "$work/out" "$out_pattern"
  check_stream "$name" stderr "$work/err" "$err_pattern"
}

check_stream() {
  local name=$1 which=$2 file=$3 pattern=$4
  if [ -z "$pattern" ]; then
    [ -s "$file" ] && fail "$name: unexpected $which: $(head -c 300 "$file")"
  elif ! tr '\n' '|' <"$file" | grep -Eq -- "$pattern"; then
    fail "$name: $which does not match $pattern: $(head -c 300 "$file")"
  fi
}

header='^dry_c,dry_k,dry_f,wet_c,wet_k,wet_f,rh,enthalpy,abs_humidity,moisture,dew_point,pressure,velocity,velocity_pressure\|'
default_row='20\.0,293\.2,68\.0,14\.0,287\.2,57\.2,51\.02,38\.60,8\.92,0\.00749,9\.69,101\.325,0\.0,0\.00\|'

expect "one state" 0 '^Dry Bulb Temperature = 20\.0 Celsius\|.*\|Dew Point = 9\.69 Celsius\|$' '' '' 20 14
expect "one state refused" 1 '' '^aerimon-calc: wet bulb .25. is above dry bulb .20.\|$' '' 20 25
expect "no arguments" 2 '' '^aerimon-calc: give DRY and WET, or --csv\|usage: ' ''
expect "unknown option" 2 '' "unknown option '--frobnicate'" '' --csv --frobnicate
expect "bad jobs" 2 '' '--jobs takes a whole number' '' --csv --jobs many
expect "batch" 0 "$header$default_row\$" '' 'dry,wet\n20,14\n' --csv
expect "batch with bad rows" 1 "$header$default_row$default_row\$" \
  '^aerimon-calc: line 1: dry bulb .61. is outside 0\.0 to 60\.0 C\|aerimon-calc: line 4: expected 2 to 4 fields' \
  '61,14\n20,14\n\n20\n20,14' --csv
expect "batch on threads" 0 "$header$default_row$default_row\$" '' '20,14\r\n20,14\r\n' --csv --jobs 4

# A reader that stops after the first line: the tool must end by itself with
# status 1, neither killed by SIGPIPE (141) nor hanging, and say nothing.
awk 'BEGIN { for (d = 0; d <= 600; d++) for (w = 0; w <= d; w += 5) printf "%.1f,%.1f\n", d / 10, w / 10 }' \
  >"$work/rows.csv"
for jobs in 1 4; do
  timeout 60 "$calc" --csv --jobs "$jobs" <"$work/rows.csv" 2>"$work/err" | head -n 1 >/dev/null
  status=${PIPESTATUS[0]}
  [ "$status" -eq 1 ] || fail "closed pipe, $jobs jobs: exit status $status, expected 1"
  check_stream "closed pipe, $jobs jobs" stderr "$work/err" ''
done

# The same rows on one thread and on several give the same bytes.
"$calc" --csv <"$work/rows.csv" >"$work/one.csv" || fail "rows on one thread"
"$calc" --csv --jobs 8 <"$work/rows.csv" >"$work/eight.csv" || fail "rows on eight threads"
cmp -s "$work/one.csv" "$work/eight.csv" || fail "--jobs 8 output differs from --jobs 1"
[ "$(wc -l <"$work/one.csv")" -eq "$(( $(wc -l <"$work/rows.csv") + 1 ))" ] ||
  fail "not one output row per input row"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
