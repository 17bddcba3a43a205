#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb, checks its name and dependencies, unpacks it into a scratch
# root, starts the unpacked program on the display, waits for its window and
# closes it as a user does (through the window manager). The program must
# end with status 0 and must not have loaded anything from the build tree.
set -euo pipefail
: "${AERIMON_BUILD_DIR:?}" "${AERIMON_SOURCE_DIR:?}" "${AERIMON_VERSION:?}" "${AERIMON_SCRATCH:?}"
title='Aerimon - 免费软件'
work=$AERIMON_SCRATCH/deb
rm -rf "$work"
mkdir -p "$work"

if ! cpack -G DEB --config "$AERIMON_BUILD_DIR/CPackConfig.cmake" -B "$work/out" \
     >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
debs=("$work"/out/aerimon_"$AERIMON_VERSION"_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no aerimon_${AERIMON_VERSION}_*.deb was built" >&2; exit 1; }
deb=${debs[0]}

package=$(dpkg-deb -f "$deb" Package)
[ "$package" = aerimon ] || { echo "FAIL: package is named '$package'" >&2; exit 1; }

# The packages the program needs at run time without linking them (the X11
# platform plugin, the CJK font) and the Qt libraries must all be named.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$' | sort -u)
for wanted in libqt6widgets6 libqt6gui6 libqt6printsupport6 libqt6network6 libqt6core6 \
              qt6-qpa-plugins fonts-wqy-microhei libcups2; do
  grep -qx "$wanted" <<<"$names" || { echo "FAIL: Depends does not name $wanted" >&2; exit 1; }
done
# Every name must be a real package: here, where the program was built and
# runs, each one is installed.
for name in $names; do
  if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
    echo "FAIL: Depends names $name, which is not an installed package here" >&2
    exit 1
  fi
done

dpkg -x "$deb" "$work/root"
program=$work/root/usr/bin/aerimon
[ -x "$program" ] || { echo "FAIL: the package has no usr/bin/aerimon" >&2; exit 1; }

# The print module the program loads when the user prints.
modules=("$work"/root/usr/lib/aerimon/aerimon_print.so "$work"/root/usr/lib/*/aerimon/aerimon_print.so)
module=
for m in "${modules[@]}"; do [ -f "$m" ] && module=$m; done
[ -n "$module" ] || { echo "FAIL: the package has no usr/lib/.../aerimon/aerimon_print.so" >&2; exit 1; }

# Every library the packaged programs and the module link must come from a
# package that Depends names, or apt would install the .deb on a machine that
# lacks it.
for exe in "$work"/root/usr/bin/* "$module"; do
  while read -r library path; do
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
    if [ -z "$owner" ] || ! grep -qx "$owner" <<<"$names"; then
      echo "FAIL: ${exe##*/} links $library (package '${owner:-none}'), which Depends does not name" >&2
      exit 1
    fi
  done < <(ldd "$exe" | awk '$2 == "=>" && $3 ~ /^\// {print $1, $3}' |
           grep -Ff <(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'))
done

if [ -z "${DISPLAY:-}" ]; then
  source "$AERIMON_SOURCE_DIR/scripts/lib/desktop.sh"
  start_desktop
  trap stop_desktop EXIT
fi

# A private runtime and temporary folder: this instance must not meet a
# calculator that another test or a user runs on the same machine.
export XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp
mkdir -p "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"

# In a sanitizer build, leaks inside system libraries are not the program's.
export LSAN_OPTIONS="suppressions=$AERIMON_SOURCE_DIR/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$program" >"$work/program.log" 2>&1 &
pid=$!
cleanup_program() { kill "$pid" 2>/dev/null || true; }
trap 'cleanup_program; if declare -F stop_desktop >/dev/null; then stop_desktop; fi' EXIT

window=
for _ in $(seq 1 200); do
  window=$(xdotool search --all --pid "$pid" --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$window" ]; then
  echo "FAIL: the installed program showed no window titled '$title'" >&2
  cat "$work/program.log" >&2
  exit 1
fi

# Mapped files from the build tree, other than the unpacked package itself.
from_build=$(awk '{print $6}' "/proc/$pid/maps" | grep -F "$AERIMON_BUILD_DIR/" \
             | grep -vF "$work/root/" | sort -u || true)
if [ -n "$from_build" ]; then
  echo "FAIL: the installed program loaded files from the build tree:" >&2
  echo "$from_build" >&2
  exit 1
fi

wmctrl -i -c "$window"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: the program did not end within 5 s of its window being closed" >&2
  exit 1
fi
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: the program ended with status $status" >&2; cat "$work/program.log" >&2; exit 1; }
echo "package installs, starts and closes"
