# SPDX-License-Identifier: GPL-3.0-or-later
# Shared helpers for the desktop end-to-end tests, sourced by each
# *_test.sh. They drive the real program from outside on an X server with a
# window manager, with xdotool, wmctrl, xprop and xwininfo.
#
# desktop_setup gives every test its own runtime folder (so the program's
# single-instance lock and socket of one test never meet another test's) and
# a cleanup on exit that stops, by process id, only what the test started.
# printing_setup gives a printing test a print scheduler, its own or the one
# the test run shares.
set -euo pipefail

desktop_started_pids=()
desktop_own_display=0
desktop_own_printing=0
desktop_runtime_dir=

main_title="Aerimon - 免费软件"
nothing_printed_title="Aerimon: nothing was printed"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

note() { echo "-- $*"; }

# need_tools TOOL...: fails unless every TOOL is installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup test installs it)"
  done
}

desktop_cleanup() {
  local p
  for p in "${desktop_started_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${desktop_started_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  desktop_started_pids=()
  if [ "$desktop_own_printing" = 1 ]; then stop_printing; fi
  if [ "$desktop_own_display" = 1 ]; then stop_desktop; fi
  if [ -n "$desktop_runtime_dir" ]; then rm -rf "$desktop_runtime_dir"; fi
}

# desktop_setup: checks the tools and the display, makes the private runtime
# folder and installs the cleanup. In CI (CI=true) a missing display is a
# failure; elsewhere a private Xvfb with openbox is started for the test.
desktop_setup() {
  trap desktop_cleanup EXIT
  need_tools xdotool wmctrl xprop xwininfo xdpyinfo
  [ -n "${AERIMON_BIN:-}" ] && [ -x "$AERIMON_BIN" ] || fail "AERIMON_BIN does not name the program"
  if [ -z "${DISPLAY:-}" ]; then
    if [ "${CI:-}" = true ]; then
      fail "no DISPLAY in CI: the desktop tests must run on a display (scripts/test starts one)"
    fi
    [ -n "${AERIMON_SOURCE_DIR:-}" ] || fail "no DISPLAY and no AERIMON_SOURCE_DIR to start one"
    # shellcheck source=/dev/null
    source "$AERIMON_SOURCE_DIR/scripts/lib/desktop.sh"
    local saved_runtime=${XDG_RUNTIME_DIR:-}
    start_desktop || fail "could not start a private X server"
    desktop_own_display=1
    export XDG_RUNTIME_DIR=$saved_runtime
  fi
  xdpyinfo >/dev/null 2>&1 || fail "cannot open display $DISPLAY"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    fail "no window manager on $DISPLAY"
  # In a sanitizer build, leaks inside system libraries are not the program's.
  export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  desktop_runtime_dir=$(mktemp -d /tmp/aerimon-test-xdg.XXXXXX)
  chmod 700 "$desktop_runtime_dir"
  export XDG_RUNTIME_DIR=$desktop_runtime_dir
}

# start_program [command...]: starts the program (default $AERIMON_BIN) in
# the background; its pid is in $started_pid and is stopped on exit.
start_program() {
  if [ $# -eq 0 ]; then set -- "$AERIMON_BIN"; fi
  "$@" &
  started_pid=$!
  desktop_started_pids+=("$started_pid")
}

# start_main_window: starts the program and waits for its main window; sets
# $pid to the program's process id and $id to the window's.
start_main_window() {
  start_program
  pid=$started_pid
  id=$(wait_for_window "$main_title" 10 "$pid")
}

# close_main_window ID PID: closes the main window by its close box; the
# program must end within 5 s with status 0.
close_main_window() {
  wmctrl -ic "$1"
  wait_exit "$2" 5
  [ "$exit_status" -eq 0 ] || fail "exit status $exit_status after closing"
}

# forget_pid PID: the test has reaped it itself.
forget_pid() {
  local keep=() p
  for p in "${desktop_started_pids[@]}"; do [ "$p" = "$1" ] || keep+=("$p"); done
  desktop_started_pids=("${keep[@]}")
}

# title_pattern TITLE: an exact-match regular expression for xdotool --name.
title_pattern() {
  printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g')"
}

# visible_windows TITLE [PID]: ids of the mapped windows with exactly this
# title (of that process only, with PID), one a line.
visible_windows() {
  if [ $# -ge 2 ]; then
    xdotool search --all --onlyvisible --pid "$2" --name "$(title_pattern "$1")" 2>/dev/null || true
  else
    xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null || true
  fi
}

# window_count TITLE: how many mapped windows bear exactly this title.
window_count() {
  visible_windows "$1" | grep -c . || true
}

# wait_for_window TITLE [SECONDS] [PID]: prints the id of the first mapped
# window with exactly this title, waiting for it; fails after SECONDS.
wait_for_window() {
  local title=$1 seconds=${2:-10} pid=${3:-} i id
  for i in $(seq 1 $((seconds * 20))); do
    if [ -n "$pid" ]; then id=$(visible_windows "$title" "$pid" | head -n 1)
    else id=$(visible_windows "$title" | head -n 1); fi
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  fail "no window titled '$title' after ${seconds}s"
}

# client_geometry ID: "x y width height" of the client area, screen pixels.
client_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /^ *Width:/ {w=$2} /^ *Height:/ {h=$2}
    END {print x, y, w, h}'
}

# frame_extents ID: "left right top bottom" of the window manager's frame.
frame_extents() {
  local v
  v=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
  [ -n "$v" ] || v="0 0 0 0"
  echo "$v"
}

# outer_geometry ID: "x y width height" of the window with its frame.
outer_geometry() {
  local x y w h l r t b
  read -r x y w h <<<"$(client_geometry "$1")"
  read -r l r t b <<<"$(frame_extents "$1")"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# screen_size: "width height" of the whole screen.
screen_size() {
  xwininfo -root | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w, h}'
}

# wm_state ID: the window's _NET_WM_STATE atoms.
wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= *//p'; }

# active_window: the id (decimal) of the window the window manager says is active.
active_window() {
  local hex
  hex=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # *//p' | cut -d, -f1)
  [ -n "$hex" ] && echo $((hex)) || echo 0
}

# wait_until SECONDS COMMAND...: polls COMMAND until it succeeds.
wait_until() {
  local seconds=$1 i
  shift
  for i in $(seq 1 $((seconds * 20))); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

# is_running PID: the process exists and has not ended (a child that has
# ended but is not yet reaped counts as ended).
is_running() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}
not_running() { ! is_running "$1"; }

# session_programs: pids of every running copy of the program started with
# this test's runtime folder, one a line.
session_programs() {
  local exe pid
  exe=$(readlink -f "$AERIMON_BIN")
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$exe" ] || continue
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null |
        grep -qx "XDG_RUNTIME_DIR=$desktop_runtime_dir"; then
      is_running "$pid" && echo "$pid"
    fi
  done
  return 0
}

# wait_exit PID SECONDS: waits for a child started by start_program to end;
# sets $exit_status. Fails if it is still running after SECONDS.
wait_exit() {
  local pid=$1 seconds=$2
  wait_until "$seconds" not_running "$pid" || fail "process $pid still running after ${seconds}s"
  exit_status=0
  wait "$pid" || exit_status=$?
  forget_pid "$pid"
}

# near A B TOLERANCE: |A - B| <= TOLERANCE.
near() {
  local d=$(($1 - $2))
  [ "${d#-}" -le "$3" ]
}

# printing_setup own|shared: a print scheduler whose default destination is
# the PDF printer $AERIMON_CUPS_PRINTER, its job documents kept in
# $AERIMON_CUPS_SPOOL. "own": a private one started for this test alone, for
# tests that change its printers or queues; "shared": the one scripts/test
# started (CUPS_SERVER and AERIMON_CUPS_SPOOL set), else a private one. A
# private one is stopped on exit.
printing_setup() {
  need_tools lpstat
  if [ "$1" = shared ] && [ -n "${AERIMON_CUPS_SPOOL:-}" ] && [ -n "${CUPS_SERVER:-}" ]; then
    return 0
  fi
  [ -n "${AERIMON_SOURCE_DIR:-}" ] || fail "no AERIMON_SOURCE_DIR to start a print scheduler"
  # shellcheck source=/dev/null
  source "$AERIMON_SOURCE_DIR/scripts/lib/printing.sh"
  desktop_own_printing=1
  start_printing
  [ -n "${AERIMON_CUPS_SPOOL:-}" ] || fail "no private print scheduler"
}

# file_print ID: File > Print in the main window, from the keyboard (Alt,
# Down to open the File menu, Return on its first item).
file_print() {
  xdotool windowactivate --sync "$1"
  xdotool key alt; sleep 0.2
  xdotool key Down; sleep 0.3
  xdotool key Return
}

# no_nothing_printed_box: no message box says that nothing was printed.
no_nothing_printed_box() { [ "$(window_count "$nothing_printed_title")" -eq 0 ]; }

# close_nothing_printed_box PID: waits for the program's message that
# nothing was printed, closes it with OK (Return) and waits until it is gone.
close_nothing_printed_box() {
  local box
  box=$(wait_for_window "$nothing_printed_title" 10 "$1")
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
  wait_until 5 no_nothing_printed_box || fail "the message box did not close"
}

# print_jobs: how many jobs the PDF printer has had, completed ones included.
print_jobs() { lpstat -W all -o "$AERIMON_CUPS_PRINTER" | grep -c . || true; }

# printed_since BEFORE: the PDF printer has had more than BEFORE jobs and
# holds none still to be printed.
printed_since() { [ "$(print_jobs)" -gt "$1" ] && [ -z "$(lpstat -o "$AERIMON_CUPS_PRINTER")" ]; }

# channel_socket: the running instance's restore socket in this test's
# runtime folder (the only one there).
channel_socket() {
  local s
  for s in "$XDG_RUNTIME_DIR"/aerimon-*.socket; do
    [ -S "$s" ] && { echo "$s"; return 0; }
  done
  fail "no restore socket in $XDG_RUNTIME_DIR"
}

# send_restore_request SOCKET TITLE: sends what a second start sends, for
# any title, as another program of this user could.
send_restore_request() {
  python3 - "$1" "$2" <<'PY'
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1])
s.sendall(b"aerimon-restore\n" + sys.argv[2].encode() + b"\n")
s.close()
PY
}

# expect_hand_over [command...]: a start (default $AERIMON_BIN) that must
# end within 3 s with status 0 without mapping a window of its own.
expect_hand_over() {
  start_program "$@"
  local second=$started_pid t0
  t0=$(date +%s%N)
  while is_running "$second"; do
    [ -z "$(xdotool search --all --onlyvisible --pid "$second" 2>/dev/null)" ] ||
      fail "a second start showed a window"
    [ $(( ($(date +%s%N) - t0) / 1000000 )) -lt 3000 ] || fail "a second start did not end"
    sleep 0.02
  done
  wait_exit "$second" 1
  [ "$exit_status" -eq 0 ] || fail "a second start ended with status $exit_status"
}

# is_minimised ID / is_shown ID: the window manager's view of a window.
is_minimised() { wm_state "$1" | grep -q _NET_WM_STATE_HIDDEN; }
is_shown() { ! is_minimised "$1"; }
