#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up benchmark's hook: with AERIMON_EXIT_AFTER_FIRST_PAINT=1 the
# program ends by itself, with status 0, once its window has painted (and
# says so on standard error, which the benchmark checks); with
# any other value, or without the variable, it shows its window and keeps
# running as always.
set -euo pipefail
: "${AERIMON_BIN:?}" "${AERIMON_SOURCE_DIR:?}" "${AERIMON_SCRATCH:?}"
title='Aerimon - 免费软件'
work=$AERIMON_SCRATCH/first-paint
rm -rf "$work"
mkdir -p "$work"

if [ -z "${DISPLAY:-}" ]; then
  source "$AERIMON_SOURCE_DIR/scripts/lib/desktop.sh"
  start_desktop
  trap stop_desktop EXIT
fi
export LSAN_OPTIONS="suppressions=$AERIMON_SOURCE_DIR/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# case VALUE EXPECTED: VALUE is the variable's value ("-" for unset),
# EXPECTED is "exits" or "stays".
check_case() {
  local value=$1 expected=$2 runtime pid window= status=0
  runtime=$(mktemp -d "$work/runtime.XXXXXX")
  chmod 700 "$runtime"
  if [ "$value" = - ]; then
    env -u AERIMON_EXIT_AFTER_FIRST_PAINT XDG_RUNTIME_DIR="$runtime" TMPDIR="$runtime" "$AERIMON_BIN" &
  else
    env AERIMON_EXIT_AFTER_FIRST_PAINT="$value" XDG_RUNTIME_DIR="$runtime" TMPDIR="$runtime" \
      "$AERIMON_BIN" 2>"$runtime/stderr" &
  fi
  pid=$!
  if [ "$expected" = exits ]; then
    for _ in $(seq 1 200); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then
      fail "value '$value': still running 10 s after the start"
      kill "$pid"; wait "$pid" 2>/dev/null || true
      return
    fi
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "value '$value': ended with status $status"
    grep -qx 'first frame painted' "$runtime/stderr" ||
      fail "value '$value': ended without saying it painted its first frame"
    return
  fi
  for _ in $(seq 1 200); do
    window=$(xdotool search --all --pid "$pid" --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$window" ]; then
    fail "value '$value': no window appeared"
  else
    sleep 1  # well past the first frame
    kill -0 "$pid" 2>/dev/null || fail "value '$value': the program ended after its first frame"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

while read -r value expected; do
  check_case "$value" "$expected"
done <<'CASES'
1 exits
- stays
0 stays
yes stays
CASES

[ "$failures" -eq 0 ] || exit 1
echo "first-paint exit only when asked for"
