#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Single instance against a broken or hostile desktop. Each case ends with
# exactly one window, every further start handing over to it (status 0, no
# window of its own), and no start ending silently without a window when
# there was nobody to hand over to:
#  - a lock that cannot be written (a folder stands where the lock goes);
#  - an empty lock file, just written or dated a day ahead;
#  - 32 connections held open on the channel by another process;
#  - the display spelt two ways (:N and unix:N.0);
#  - the window renamed by another program: not restored, as the title
#    search says, until it bears its title again;
#  - no XDG_RUNTIME_DIR and Qt's fallback folder in the temporary folder
#    made first by another user: a private folder instead, said once.
source "$(dirname "$0")/lib.sh"
desktop_setup
need_tools python3

display_number=${DISPLAY#*:}
display_number=${display_number%%.*}
lock="$XDG_RUNTIME_DIR/aerimon-xcb-_$display_number.lock"

# first_start [command...]: starts the running instance; sets $pid and $id.
first_start() {
  start_program "$@"
  pid=$started_pid
  id=$(wait_for_window "$main_title" 5 "$pid")
  sleep 0.3
}
stop_first() { close_main_window "$id" "$pid"; }
one_window() { [ "$(window_count "$main_title")" -eq 1 ] || fail "$(window_count "$main_title") windows"; }

# restored_by_second_start [command...]: minimises the window; a second
# start brings it back.
restored_by_second_start() {
  xdotool windowminimize --sync "$id"
  wait_until 3 is_minimised "$id" || fail "the window did not minimise"
  expect_hand_over "$@"
  wait_until 3 is_shown "$id" || fail "not restored by a second start"
}

note "a lock that cannot be written"
mkdir "$lock"
first_start
for i in 1 2 3 4 5; do expect_hand_over; done
one_window
restored_by_second_start  # the first one's socket is still its own
stop_first
rmdir "$lock"

for when in now "+1 day"; do
  note "an empty lock file dated $when"
  : >"$lock"
  touch -d "$when" "$lock"
  first_start
  restored_by_second_start
  one_window
  stop_first
  rm -f "$lock"
done

note "32 connections held open by another process"
first_start
python3 - "$(channel_socket)" 32 <<'PY' &
import os, select, socket, sys, time
path, count = sys.argv[1], int(sys.argv[2])
def connect():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    return s
held = [connect() for _ in range(count)]
end = time.time() + 60
while time.time() < end:
    ready, _, _ = select.select(held, [], [], 0.05)
    for s in ready:  # closed by the server: open another at once
        if not s.recv(64):
            held.remove(s); s.close(); held.append(connect())
PY
holder=$!
desktop_started_pids+=("$holder")
sleep 1.5  # past the server's request timeout: the holder has reconnected
is_running "$holder" || fail "the holder ended"
restored_by_second_start
restored_by_second_start
kill "$holder"
wait "$holder" 2>/dev/null || true
forget_pid "$holder"
one_window
stop_first

note "the display spelt two ways"
first_start
restored_by_second_start env DISPLAY="unix:$display_number.0" "$AERIMON_BIN"
one_window
stop_first
first_start env DISPLAY="unix:$display_number.0" "$AERIMON_BIN"
restored_by_second_start env DISPLAY=":$display_number" "$AERIMON_BIN"
one_window
stop_first

note "the window renamed by another program"
first_start
xdotool windowminimize --sync "$id"
wait_until 3 is_minimised "$id" || fail "the window did not minimise"
xprop -id "$id" -f _NET_WM_NAME 8u -set _NET_WM_NAME "Renamed"
expect_hand_over
sleep 0.5
is_minimised "$id" || fail "a window that no longer bears the title was restored"
xprop -id "$id" -f _NET_WM_NAME 8u -set _NET_WM_NAME "$main_title"
expect_hand_over
wait_until 3 is_shown "$id" || fail "not restored once it bears its title again"
stop_first

note "no XDG_RUNTIME_DIR, Qt's folder made first by another user"
if [ "$(id -u)" -ne 0 ]; then
  note "skipped: needs root to give a folder to another user"
else
  shared_tmp=$(mktemp -d /tmp/aerimon-test-tmp.XXXXXX)
  cache=$(mktemp -d /tmp/aerimon-test-cache.XXXXXX)
  theirs="$shared_tmp/runtime-$(id -un)"
  mkdir -m 700 "$theirs"
  chown 65534:65534 "$theirs"
  chmod 1777 "$shared_tmp"
  said="$shared_tmp/stderr"
  start_program env -u XDG_RUNTIME_DIR TMPDIR="$shared_tmp" XDG_CACHE_HOME="$cache" \
    sh -c 'exec "$0" 2>"$1"' "$AERIMON_BIN" "$said"
  pid=$started_pid
  id=$(wait_for_window "$main_title" 5 "$pid")
  sleep 0.3
  restored_by_second_start env -u XDG_RUNTIME_DIR TMPDIR="$shared_tmp" XDG_CACHE_HOME="$cache" "$AERIMON_BIN"
  one_window
  [ -S "$(ls "$cache"/aerimon/aerimon-*.socket)" ] || fail "no socket in the private folder"
  [ "$(grep -c '^aerimon:' "$said")" -eq 1 ] || fail "said $(grep -c '^aerimon:' "$said") times: $(cat "$said")"
  note "said: $(grep '^aerimon:' "$said")"
  stop_first
  rm -rf "$shared_tmp" "$cache"
fi
echo PASS
