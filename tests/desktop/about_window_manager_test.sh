#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The About dialog under a window manager (openbox): a modal dialog
# transient for the main window, of window type dialog, asking for no
# minimise or maximise, so that the window manager treats the pair as one.
# Minimising either window minimises both (the modal dialog is never hidden
# alone, leaving a blocked main window), and a second start brings the pair
# back with the dialog in front, where it stood.
source "$(dirname "$0")/lib.sh"
desktop_setup

start_main_window
sleep 0.5

open_about() {
  xdotool windowactivate --sync "$id"
  sleep 0.2
  xdotool key alt
  sleep 0.3
  xdotool key Right Right Return
  about=$(wait_for_window "关于" 5 "$pid")
  sleep 0.3
}
dialog_gone() { [ -z "$(visible_windows "关于" "$pid")" ]; }
pair_minimised() { is_minimised "$id" && is_minimised "$about"; }
dialog_at_place() { [ "$(outer_geometry "$about")" = "$place" ]; }
pair_back() { is_shown "$id" && is_shown "$about" && [ "$(active_window)" -eq "$about" ]; }

open_about
transient=$(xprop -id "$about" WM_TRANSIENT_FOR | sed -n 's/.*window id # *//p')
[ -n "$transient" ] && [ $((transient)) -eq "$id" ] ||
  fail "the dialog is transient for '$transient', not the main window $(printf '0x%x' "$id")"
types=$(xprop -id "$about" _NET_WM_WINDOW_TYPE | sed -n 's/.*= *//p')
[ "${types%%,*}" = _NET_WM_WINDOW_TYPE_DIALOG ] || fail "window type $types"
wm_state "$about" | grep -q _NET_WM_STATE_MODAL || fail "not modal: $(wm_state "$about")"
# Motif hints: flags, functions, decorations. Neither minimise nor maximise
# is asked for (functions 0x08, 0x10; decorations 0x20, 0x40).
read -r _ functions decorations _ <<<"$(xprop -id "$about" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ',')"
[ $((functions & 0x18)) -eq 0 ] || fail "the dialog asks for minimise or maximise: functions $functions"
[ $((decorations & 0x60)) -eq 0 ] || fail "the dialog asks for minimise or maximise buttons: $decorations"
xprop -id "$about" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the dialog can be maximised"
place=$(outer_geometry "$about")

for minimised in dialog main; do
  note "minimising the $minimised window while the dialog is up"
  if [ "$minimised" = dialog ]; then xdotool windowminimize "$about"; else xdotool windowminimize "$id"; fi
  wait_until 3 pair_minimised ||
    fail "not minimised as a pair: main '$(wm_state "$id")', dialog '$(wm_state "$about")'"
  expect_hand_over
  wait_until 3 pair_back ||
    fail "the pair is not back: main '$(wm_state "$id")', dialog '$(wm_state "$about")', active $(active_window)"
  # The window manager animates the restore: wait for the frame to land.
  wait_until 3 dialog_at_place || fail "the dialog moved to $(outer_geometry "$about") from $place"
done

xdotool key Return  # OK
wait_until 3 dialog_gone || fail "OK left the dialog open"
wait_until 3 eval '[ "$(active_window)" -eq "$id" ]' || fail "the main window is not active afterwards"
close_main_window "$id" "$pid"
echo PASS
