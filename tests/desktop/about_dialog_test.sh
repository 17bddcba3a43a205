#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The About dialog on a real window manager: each request centres its outer
# frame over the main window's outer frame wherever that stands (partly off
# the screen too), OK by keyboard hides it, its close box closes it and the
# next request shows it the same way, and the main window is active again
# afterwards.
source "$(dirname "$0")/lib.sh"
desktop_setup

start_main_window
sleep 0.5

open_about() {
  xdotool windowactivate --sync "$id"
  sleep 0.2
  xdotool key alt
  sleep 0.3
  xdotool key Right Right Return  # About, the third item of the menu bar
  about=$(wait_for_window "关于" 5 "$pid")
}
dialog_gone() { [ -z "$(visible_windows "关于" "$pid")" ]; }
main_active() { [ "$(active_window)" -eq "$id" ]; }

# centred_over: the dialog's outer frame centred on the main window's,
# halves of a pixel going either way.
centred_over() {
  local mx my mw mh dx dy dw dh
  read -r mx my mw mh <<<"$(outer_geometry "$id")"
  read -r dx dy dw dh <<<"$(outer_geometry "$about")"
  near $((2 * dx)) $((2 * mx + mw - dw)) 1 && near $((2 * dy)) $((2 * my + mh - dh)) 1
}

for place in "-150 -100" "600 480" "40 30"; do
  note "main window moved to $place"
  # shellcheck disable=SC2086
  xdotool windowmove "$id" $place
  sleep 0.5
  for close_by in ok close_box; do
    open_about
    wait_until 3 centred_over ||
      fail "dialog at $(outer_geometry "$about") over $(outer_geometry "$id")"
    [ "$(active_window)" -eq "$about" ] || fail "the dialog is not the active window"
    if [ "$close_by" = ok ]; then xdotool key Return; else wmctrl -ic "$about"; fi
    wait_until 3 dialog_gone || fail "$close_by left the dialog open"
    wait_until 3 main_active || fail "the main window is not active after $close_by"
  done
done

is_running "$pid" || fail "the program ended"
close_main_window "$id" "$pid"
echo PASS
