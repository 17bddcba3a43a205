# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts: a private X server (Xvfb) with a window manager (openbox)
# for the desktop tests and screenshots. Only what was started here is stopped,
# by process id.

aerimon_desktop_pids=()

# start_desktop [WIDTHxHEIGHTxDEPTH]: sets DISPLAY to a fresh Xvfb with openbox.
start_desktop() {
  local screen=${1:-1280x1024x24} n
  for n in $(seq 90 190); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
  aerimon_desktop_pids+=($!)
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
  done
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "aerimon: Xvfb did not start on :$n" >&2
    return 1
  fi
  openbox --sm-disable >/dev/null 2>&1 &
  aerimon_desktop_pids+=($!)
  # openbox is ready once it has set the EWMH supporting-window property
  for i in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/aerimon-xdg.XXXXXX)}
  chmod 700 "$XDG_RUNTIME_DIR"
}

stop_desktop() {
  local p
  for p in "${aerimon_desktop_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${aerimon_desktop_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  aerimon_desktop_pids=()
}
