#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Copy menu of the real program, chosen from the keyboard as a user
# would (Alt, Right to the Copy menu, Down, then the item's access letter),
# and the clipboard read by another program byte for byte.
source "$(dirname "$0")/lib.sh"
desktop_setup
command -v xclip >/dev/null || fail "xclip is not installed (scripts/setup test installs it)"
work=$(mktemp -d /tmp/aerimon-copy-test.XXXXXX)
trap 'desktop_cleanup; rm -rf "$work"' EXIT

# copy LETTER: Copy > the item with access letter LETTER.
copy() {
  xdotool windowactivate --sync "$id"
  xdotool key alt; sleep 0.3
  xdotool key Right; sleep 0.3
  xdotool key Down; sleep 0.3
  xdotool key "$1"
}
clipboard_is() {  # the clipboard holds exactly the bytes of file $1
  xclip -o -selection clipboard >"$work/got" 2>/dev/null && cmp -s "$work/got" "$1"
}
# copy_gives LETTER NAME FILE: Copy > LETTER puts exactly FILE on the
# clipboard. The menu is tried a second time if the first key sequence was
# lost on a busy machine; what the block holds does not depend on it.
copy_gives() {
  local attempt
  for attempt in 1 2; do
    copy "$1"
    wait_until 3 clipboard_is "$3" && return 0
  done
  echo "expected ($2):" >&2; od -c "$3" >&2
  echo "clipboard:" >&2; od -c "$work/got" >&2
  fail "the $2 block on the clipboard is not as expected"
}

# The start state: dry bulb 20.0, wet bulb 14.0, 101.325 kPa, 0.0 m/s.
printf '%s\r\n' \
  'Aerimon V1.1' \
  'Dry Bulb Temperature =  20.0 Celsius' \
  'Dry Bulb Temperature =  293.2 Kelvin' \
  'Dry Bulb Temperature =  68.0 Fahrenheit' \
  'Wet Bulb Temperature =  14.0 Celsius' \
  'Wet Bulb Temperature =  287.2 Kelvin' \
  'Wet Bulb Temperature =  57.2 Fahrenheit' \
  'Relative Humidity =  51.02 %' \
  'Enthalpy =  38.60 kJ/kg' \
  'Moisture Content =  8.92 g/m3' \
  'Moisture Content =  0.00749 kg/kg of dry air' \
  'Barometric Pressure = 101.325 kPa' >"$work/psych"
printf '%s\r\n' \
  'Aerimon V1.1' \
  'Barometric Pressure = 101.325 kPa' \
  'Velocity =  0.0 m/s' \
  'Velocity Pressure =  0.00 Pa' >"$work/velocity"

start_program
pid=$started_pid
id=$(wait_for_window "Aerimon - 免费软件" 10 "$pid")

note "Copy > Psych"
copy_gives p psychrometric "$work/psych"
note "Copy > Veloc"
copy_gives v velocity "$work/velocity"
note "Copy > Psych again: the same text again"
copy_gives p "second psychrometric" "$work/psych"

is_running "$pid" || fail "the program ended"
[ "$(window_count "Aerimon: nothing was copied")" -eq 0 ] || fail "a copy was reported as failed"
echo PASS
