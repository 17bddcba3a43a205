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

# --reference: the handbook's figures and the differences beside the
# calculator's, empty where either has none.
expect "one state with the reference" 0 \
  '\|% Saturation = 51\.02 % +ASHRAE 2017 = 51\.5597 % +difference = -0\.5397\|.*\|Dew Point = 9\.69 Celsius +ASHRAE 2017 = 9\.7290 Celsius +difference = -0\.0390\|$' \
  '' '' 20 14 --reference
reference_header="${header%\\|},ref_rh,ref_enthalpy,ref_abs_humidity,ref_moisture,ref_dew_point,d_rh,d_enthalpy,d_abs_humidity,d_moisture,d_dew_point\\|"
expect "batch with the reference" 0 \
  "$reference_header${default_row%\\|},51\\.5597,39\\.1336,8\\.9129,0\\.0074910,9\\.7290,-0\\.5397,-0\\.5336,0\\.0071,-0\\.0000010,-0\\.0390\\|60\\.0,.*,\\*+,101\\.325,0\\.0,0\\.00,,,,,,,,,,\\|\$" \
  '' '20,14\n60,0\n' --csv --reference --jobs 3
# With a chart, --reference also draws the handbook's saturation and 50 %
# lines, in long dashes (7 on, 4 off) of their own; without it there are none.
"$calc" 20 14 --reference --chart "$work/reference.svg" >/dev/null || fail "chart with the reference: exit status $?"
"$calc" 20 14 --chart "$work/plain.svg" >/dev/null || fail "chart without the reference: exit status $?"
[ "$(grep -c 'stroke-dasharray="7 4"' "$work/reference.svg")" -ge 2 ] || fail "chart with the reference: no long-dashed lines"
! grep -q 'stroke-dasharray="7 4"' "$work/plain.svg" || fail "chart without the reference: long-dashed lines"

# Only the tool's own header is skipped: any other first line is a row, and
# one that is not a row is reported as line 1.
not_a_number() { echo "^aerimon-calc: line 1: dry bulb '$1' is not a number\\|\$"; }
expect "quoted first line" 1 "$header\$" "$(not_a_number '"20"')" '"20","14"\n' --csv
expect "letters first" 1 "$header$default_row\$" "$(not_a_number abc)" 'abc,1\n20,14\n' --csv
expect "blank first field" 1 "$header\$" "$(not_a_number '')" ' ,14\n' --csv
expect "nan first" 1 "$header\$" "$(not_a_number nan)" 'nan,14\n' --csv
expect "binary first line" 1 "$header\$" '^aerimon-calc: line 1: expected 2 to 4 fields.*\|aerimon-calc: line 2: ' \
  '\x89PNG\r\n\x1a\n\x00\x00\r' --csv
expect "own header with a byte order mark and blanks" 0 "$header$default_row\$" '' \
  '\xef\xbb\xbf dry , wet ,\tpressure\r\n20,14,101.325\r\n' --csv

# A number beyond the double range is out of range, not "not a number".
expect "pressure beyond the double range" 1 "$header\$" \
  "^aerimon-calc: line 1: pressure '1e400' is out of range \\(its magnitude is beyond 1\\.8e308\\)\\|\$" \
  '20,14,1e400\n' --csv
expect "dry bulb beyond the double range" 1 '' \
  "^aerimon-calc: dry bulb '1e400' is outside 0\\.0 to 60\\.0 C\\|\$" '' 1e400 14

# A full disk: status 1 and one message that says what failed, whether the
# failure shows at the first write or only when the output is flushed.
if [ -c /dev/full ]; then
  full_message='^aerimon-calc: the output could not be written: No space left on device\|$'
  for args in "20 14" "--help" "--version" "--csv" "--csv --jobs 4"; do
    # shellcheck disable=SC2086
    printf '20,14\n61,14\n' | "$calc" $args >/dev/full 2>"$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "/dev/full, $args: exit status $status, expected 1"
    check_stream "/dev/full, $args" stderr "$work/err" "$full_message"
  done
else
  echo "note: no /dev/full here; the full-disk case was not run"
fi

# A line far beyond the line limit, and gigabytes without any line end: the
# line is reported and read past in bounded memory. peak_run FILLER-BYTES
# FILLER-BYTE TAIL JOBS runs "20,14\n" (left out when TAIL is "none"),
# FILLER-BYTES copies of FILLER-BYTE, then TAIL, and prints the exit status
# and the tool's peak resident memory in KiB. The peak is the tool's own
# VmHWM, read while it still waits for the end of its input: by then it has
# read all but what the pipe holds. (A child's rusage would count the memory
# of the interpreter it was forked from.)
peak_run() {
  python3 - "$calc" "$work" "$@" <<'PY'
import subprocess, sys
calc, work, filler, byte, tail, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5], sys.argv[6]
with open(work + "/out", "wb") as out, open(work + "/err", "wb") as err:
    run = subprocess.Popen([calc, "--csv", "--jobs", jobs], stdin=subprocess.PIPE, stdout=out, stderr=err)
    if tail != "none":
        run.stdin.write(b"20,14\n")
    chunk = bytes([int(byte)]) * (1 << 20)
    while filler > 0:
        run.stdin.write(chunk[:min(filler, len(chunk))])
        filler -= len(chunk)
    if tail != "none":
        run.stdin.write(tail.encode().decode("unicode_escape").encode())
    run.stdin.flush()
    with open("/proc/%d/status" % run.pid) as status:
        peak = next(line.split()[1] for line in status if line.startswith("VmHWM:"))
    run.stdin.close()
    print(run.wait(), peak)
PY
}
too_long='longer than 65536 bytes, the most a line may hold'
for jobs in 1 4; do
  read -r status base < <(peak_run $((1024 * 1024)) 10 '\n25,18\n' "$jobs")
  [ "$status" -eq 0 ] || fail "short rows, $jobs jobs: exit status $status"
  read -r status peak < <(peak_run $((100 * 1024 * 1024)) 55 '\n25,18\n' "$jobs")
  [ "$status" -eq 1 ] || fail "100 MB line, $jobs jobs: exit status $status, expected 1"
  check_stream "100 MB line, $jobs jobs" stdout "$work/out" "$header$default_row"'25\.0,'
  check_stream "100 MB line, $jobs jobs" stderr "$work/err" "^aerimon-calc: line 2: $too_long\|\$"
  [ "$peak" -le $((base + 8192)) ] ||
    fail "100 MB line, $jobs jobs: peak memory $peak KiB, a one-row run takes $base KiB"
  echo "100 MB line, $jobs jobs: peak $peak KiB (rows alone: $base KiB)"
done
read -r status peak < <(peak_run $((2 * 1024 * 1024 * 1024)) 0 none 1)
[ "$status" -eq 1 ] || fail "2 GiB of NUL bytes: exit status $status, expected 1"
check_stream "2 GiB of NUL bytes" stdout "$work/out" "$header\$"
check_stream "2 GiB of NUL bytes" stderr "$work/err" "^aerimon-calc: line 1: $too_long\|\$"
[ "$peak" -le $((base + 8192)) ] || fail "2 GiB of NUL bytes: peak memory $peak KiB, a one-row run takes $base KiB"
echo "2 GiB of NUL bytes without a line end: peak $peak KiB"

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
