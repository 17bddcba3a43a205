#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The programs' command lines and their manual pages:
# - aerimon --help / -h / --version / -v answer on standard output and end
#   with status 0 where no display can be reached, so they never start the
#   window toolkit; any other argument starts the calculator as before;
# - aerimon-calc --version names the build's version;
# - every option that either program's usage names has its entry in the
#   OPTIONS section of its manual page.
set -uo pipefail
: "${AERIMON_BIN:?}" "${AERIMON_CALC_BIN:?}" "${AERIMON_MAN_DIR:?}" "${AERIMON_VERSION:?}"
: "${AERIMON_SOURCE_DIR:?}" "${AERIMON_SCRATCH:?}"
title='Aerimon - 免费软件'
work=$AERIMON_SCRATCH/command-line
rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# without_display COMMAND...: no display, a private runtime folder.
without_display() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= XDG_RUNTIME_DIR="$work/runtime" "$@"
}

version_text="aerimon $AERIMON_VERSION"
help_pattern='^Usage: aerimon \[options\].*-h, --help.*-v, --version'
# case ARGUMENTS | what standard output must be: the version line, or the
# usage (an extended regular expression over the whole text)
while IFS='|' read -r arguments expected; do
  # shellcheck disable=SC2086  # the arguments are words
  without_display timeout 10 "$AERIMON_BIN" $arguments >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "aerimon $arguments: status $status: $(head -c 300 "$work/err")"
  [ -s "$work/err" ] && fail "aerimon $arguments: wrote to standard error: $(head -c 300 "$work/err")"
  case $expected in
    version) [ "$(cat "$work/out")" = "$version_text" ] ;;
    usage) grep -Ezq "$help_pattern" "$work/out" ;;
  esac || fail "aerimon $arguments printed: $(head -c 400 "$work/out")"
done <<'EOF_CASES'
--version|version
-v|version
--help|usage
-h|usage
-platform offscreen --version|version
-reverse -stylesheet x.qss --version|version
--unknown --help|usage
EOF_CASES

out=$("$AERIMON_CALC_BIN" --version 2>&1)
[ "$out" = "aerimon-calc $AERIMON_VERSION" ] || fail "aerimon-calc --version printed '$out'"

# The options each program's usage names, against its manual page.
man_options() {  # man_options PAGE: the options of the OPTIONS section
  LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$AERIMON_MAN_DIR/$1.1.gz" 2>/dev/null \
    | sed -n '/^OPTIONS/,/^[A-Z]/p' | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u
}
usage_options() {  # usage_options COMMAND...: the options its usage names
  "$@" 2>/dev/null | grep -oE '(^|[ [|,])--?[a-z][a-z-]*' | tr -d ' [|,' | sort -u
}
for program in aerimon aerimon-calc; do
  bin=$AERIMON_BIN
  [ "$program" = aerimon-calc ] && bin=$AERIMON_CALC_BIN
  documented=$(man_options "$program")
  [ -n "$documented" ] || fail "$program(1) has no OPTIONS section with options"
  for option in $(usage_options without_display "$bin" --help); do
    grep -qx -- "$option" <<<"$documented" || fail "$program(1) does not document $option"
  done
done

# Any other argument: the calculator starts and shows its window, as it did
# before it knew any option.
if [ -z "${DISPLAY:-}" ]; then
  source "$AERIMON_SOURCE_DIR/scripts/lib/desktop.sh"
  start_desktop
  trap stop_desktop EXIT
fi
export LSAN_OPTIONS="suppressions=$AERIMON_SOURCE_DIR/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
XDG_RUNTIME_DIR=$work/runtime "$AERIMON_BIN" --not-an-option extra >"$work/program.log" 2>&1 &
pid=$!
window=
for _ in $(seq 1 200); do
  window=$(xdotool search --all --pid "$pid" --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$window" ]; then
  fail "aerimon --not-an-option extra showed no window: $(head -c 300 "$work/program.log")"
  kill "$pid" 2>/dev/null
else
  wmctrl -i -c "$window"
fi
status=0
timeout 10 tail --pid="$pid" -f /dev/null || { kill "$pid" 2>/dev/null; fail "aerimon did not end after its window was closed"; }
wait "$pid" || status=$?
[ -z "$window" ] || [ "$status" -eq 0 ] || fail "aerimon --not-an-option extra ended with status $status"

[ "$failures" -eq 0 ] || exit 1
echo "command lines and manual pages agree"
