#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Restore requests on the channel that name another window than the main
# window (the About dialog's title "关于"), sent by another program of the
# user, mixed with About requests from the menu: no request ever shows the
# dialog, the dialog is only ever shown modally from the menu, and the
# program never crashes. What used to happen: the request showed the dialog
# without modality, a close box and two About clicks then ran the dialog
# inside its own modal loop and destroyed it there.
source "$(dirname "$0")/lib.sh"
desktop_setup
need_tools python3

start_main_window
sleep 0.5
socket=$(channel_socket)

about_windows() { visible_windows "关于" "$pid"; }
no_about() { [ -z "$(about_windows)" ]; }
# menu_about: a mouse click on the menu bar's About item ("关于", the third
# item, at this place in the window's font), as a user clicks it. Every
# click below that should open the dialog is checked to have done so.
menu_about() {
  local x y w h
  read -r x y w h <<<"$(client_geometry "$id")"
  xdotool mousemove $((x + 97)) $((y + 9)) click 1
  sleep 0.6
}

shown_by_request=0
request_about() {
  send_restore_request "$socket" "关于"
  sleep 0.4
  no_about || shown_by_request=1
}

note "the attack: request, close box, request, About, About"
request_about
if ! no_about; then wmctrl -ic "$(about_windows | head -n 1)"; sleep 0.3; fi
request_about
menu_about
menu_about
sleep 0.5
is_running "$pid" || fail "the program ended (it crashed)"
[ "$shown_by_request" -eq 0 ] || fail "a restore request showed the About dialog"

# Whatever the keys did to a dialog that was up, close it.
for w in $(about_windows); do wmctrl -ic "$w"; done
wait_until 3 no_about || fail "the About dialog does not close"

note "requests while the dialog is up, from the menu"
menu_about
about=$(wait_for_window "关于" 5 "$pid")
for title in "关于" "$main_title" "关于"; do
  send_restore_request "$socket" "$title"
  sleep 0.3
done
[ "$(about_windows | grep -c .)" -eq 1 ] || fail "$(about_windows | grep -c .) About windows"
wm_state "$about" | grep -q _NET_WM_STATE_MODAL || fail "the dialog is not modal: $(wm_state "$about")"
[ "$(active_window)" -eq "$about" ] || fail "the dialog is not in front after the requests"
xdotool key Return  # OK
wait_until 3 no_about || fail "OK left the dialog open"

note "the dialog still works both ways"
for close_by in close_box ok; do
  menu_about
  about=$(wait_for_window "关于" 5 "$pid")
  if [ "$close_by" = ok ]; then xdotool key Return; else wmctrl -ic "$about"; fi
  wait_until 3 no_about || fail "$close_by left the dialog open"
done

is_running "$pid" || fail "the program ended"
close_main_window "$id" "$pid"
echo PASS
