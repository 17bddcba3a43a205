#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program ends with status 0 and leaves no process behind, however it is
# ended: Exit in the File menu by keyboard, the window manager's close, and
# the close after the About dialog has been opened and dismissed (the dialog
# still exists, hidden).
source "$(dirname "$0")/lib.sh"
desktop_setup

title="Aerimon - 免费软件"

menu_exit() {  # File (the first menu), up to its last item, Exit
  xdotool key alt
  sleep 0.3
  xdotool key Return
  sleep 0.3
  xdotool key Up Return
}
window_close() { wmctrl -ic "$1"; }
about_then_close() {
  xdotool key alt
  sleep 0.3
  xdotool key Right Right Return  # About, the third item of the menu bar
  local about
  about=$(wait_for_window "关于" 5 "$pid")
  xdotool key Return  # OK, which has the focus
  wait_until 3 eval '[ -z "$(visible_windows "关于" "$pid")" ]' || fail "OK did not hide the dialog"
  wmctrl -ic "$1"
}

for way in menu_exit window_close about_then_close; do
  note "$way"
  start_program
  pid=$started_pid
  id=$(wait_for_window "$title" 10 "$pid")
  xdotool windowactivate --sync "$id"
  sleep 0.3
  "$way" "$id"
  wait_exit "$pid" 5
  [ "$exit_status" -eq 0 ] || fail "$way: exit status $exit_status"
  [ -z "$(session_programs)" ] || fail "$way: left running: $(session_programs)"
done
echo PASS
