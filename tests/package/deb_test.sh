#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb as a packager does (scripts/package: a Release build of its
# own), has lintian check it, checks its control data, its dependencies and
# its manual pages, unpacks it into a scratch root, starts the unpacked
# program on the display, waits for its window and closes it as a user does
# (through the window manager). The program must end with status 0 and must
# not have loaded anything from the build tree.
set -euo pipefail
: "${AERIMON_BUILD_DIR:?}" "${AERIMON_SOURCE_DIR:?}" "${AERIMON_VERSION:?}" "${AERIMON_SCRATCH:?}"
title='Aerimon - 免费软件'
work=$AERIMON_SCRATCH/deb
# The Release build is kept between runs, so that a second run only rebuilds
# what changed.
release=$AERIMON_SCRATCH/release-build
rm -rf "$work"
mkdir -p "$work"

if ! (unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
      "$AERIMON_SOURCE_DIR/scripts/package" "$release") >"$work/package.log" 2>&1; then
  cat "$work/package.log" >&2
  echo "FAIL: scripts/package did not build the .deb" >&2
  exit 1
fi
debs=("$release"/aerimon_"$AERIMON_VERSION"_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no aerimon_${AERIMON_VERSION}_*.deb was built" >&2; exit 1; }
deb=${debs[0]}
echo "package: ${deb##*/}, $(stat -c %s "$deb") bytes"

# Every tag lintian reports, down to the informational and pedantic ones, is
# a failure unless the package's overrides file explains it; an override
# that no longer matches anything is reported too.
if ! lintian --pedantic --display-info --display-experimental \
             --fail-on error,warning,info,pedantic "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  echo "FAIL: lintian reports the tags above" >&2
  exit 1
fi

# No maintainer scripts: the package installs plain files, and a postrm
# would keep a removed package in dpkg's "rc" state.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's:^\./::' | grep -vxE 'control|md5sums|' || true)
[ -z "$scripts" ] || { echo "FAIL: the package has maintainer scripts: $scripts" >&2; exit 1; }

maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] \
  || { echo "FAIL: Maintainer '$maintainer' is not 'Name <address>'" >&2; exit 1; }

# The newest changelog entry is this version.
changelog_version=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/aerimon/changelog.gz \
                    | gzip -dc | head -n 1 | sed -n 's/^aerimon (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$AERIMON_VERSION" ] \
  || { echo "FAIL: the changelog's newest entry is '$changelog_version', the build is $AERIMON_VERSION" >&2; exit 1; }

package=$(dpkg-deb -f "$deb" Package)
[ "$package" = aerimon ] || { echo "FAIL: package is named '$package'" >&2; exit 1; }

# The packages the program needs at run time without linking them (the X11
# platform plugin, the CJK font, Qt's translations) and the Qt libraries
# must all be named.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$' | sort -u)
# Each package once: a name listed twice (once by hand, once by
# dpkg-shlibdeps) leaves apt two constraints to reconcile.
repeated=$(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$' | sort | uniq -d)
[ -z "$repeated" ] || { echo "FAIL: Depends names these more than once: $repeated" >&2; exit 1; }
for wanted in libqt6widgets6 libqt6gui6 libqt6printsupport6 libqt6network6 libqt6core6 \
              qt6-qpa-plugins fonts-wqy-microhei qt6-translations-l10n libcups2; do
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

# `man aerimon` and `man aerimon-calc` find the packaged pages, which render
# without a warning from groff.
for page in aerimon aerimon-calc; do
  found=$(MANPATH=$work/root/usr/share/man man -w "$page" 2>/dev/null || true)
  [ "$found" = "$work/root/usr/share/man/man1/$page.1.gz" ] \
    || { echo "FAIL: man finds no packaged page $page(1) (found '$found')" >&2; exit 1; }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$found" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || { echo "FAIL: $page(1) renders with warnings: $warnings" >&2; exit 1; }
done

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
