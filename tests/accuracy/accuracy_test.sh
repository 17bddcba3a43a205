#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/accuracy twice on a coarse grid gives the same page and maps, byte
# for byte; on its own grid it gives the committed docs/accuracy.md.
#   accuracy_test.sh SOURCE-DIR AERIMON-CALC AERIMON-ACCURACY-MAP
set -uo pipefail
root=$1 calc=$2 map=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() {  # run OUT-DIR [options]
  local out=$1
  shift
  "$root/scripts/accuracy" --calc "$calc" --map "$map" --out "$out" "$@" || fail "scripts/accuracy $* failed"
}

run "$work/first" --step 50
run "$work/second" --step 50
for file in accuracy.md accuracy-rh.png accuracy-dew_point.png accuracy-enthalpy.png; do
  if [ ! -s "$work/first/$file" ]; then
    fail "$file not written"
  elif ! cmp -s "$work/first/$file" "$work/second/$file"; then
    fail "$file differs between two runs"
  fi
done
# A coarse grid is a grid too: its page says so and counts its states.
grep -q '5.0 °C grid' "$work/first/accuracy.md" || fail "the coarse page does not name its grid"
grep -q ': 91 states' "$work/first/accuracy.md" || fail "the coarse page does not count its 91 states"

# The committed page holds today's figures.
run "$work/full"
if ! diff -u "$root/docs/accuracy.md" "$work/full/accuracy.md"; then
  fail "docs/accuracy.md is not what scripts/accuracy writes now: run scripts/accuracy"
fi

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
