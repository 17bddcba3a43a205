#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The second .deb, python3-aerimon, as scripts/package made it for
# package.deb (the same Release build, kept in the scratch folder): lintian
# finds nothing, the control data names the interpreter's version and every
# library the module links, the two packages share no file, and the module
# unpacked from it imports with Debian's interpreter, loads nothing from the
# build tree and gives the figures of the aerimon-calc unpacked beside it.
set -euo pipefail
: "${AERIMON_BUILD_DIR:?}" "${AERIMON_SOURCE_DIR:?}" "${AERIMON_VERSION:?}" "${AERIMON_SCRATCH:?}"
python=/usr/bin/python3
release=$AERIMON_SCRATCH/release-build
work=$AERIMON_SCRATCH/python-deb
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$release/python3-aerimon_${AERIMON_VERSION}_amd64.deb
main=$release/aerimon_${AERIMON_VERSION}_amd64.deb
for f in "$deb" "$main"; do
  [ -f "$f" ] || fail "no ${f##*/}: package.deb runs scripts/package first"
done
echo "package: ${deb##*/}, $(stat -c %s "$deb") bytes"

if ! lintian --pedantic --display-info --display-experimental \
             --fail-on error,warning,info,pedantic "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  fail "lintian reports the tags above"
fi
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's:^\./::' | grep -vxE 'control|md5sums|' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"

[ "$(dpkg-deb -f "$deb" Package)" = python3-aerimon ] || fail "the package is not named python3-aerimon"
[ "$(dpkg-deb -f "$deb" Source)" = aerimon ] || fail "its Source is not aerimon"
changelog_version=$(dpkg-deb --fsys-tarfile "$deb" \
                    | tar -xO ./usr/share/doc/python3-aerimon/changelog.gz \
                    | gzip -dc | head -n 1 | sed -n 's/^aerimon (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$AERIMON_VERSION" ] \
  || fail "the changelog's newest entry is '$changelog_version', the build is $AERIMON_VERSION"

# The interpreter's own version, and no other, and what the module imports.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
version=$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
next=$("$python" -c 'import sys; print("%d.%d" % (sys.version_info[0], sys.version_info[1] + 1))')
for wanted in "python3 (>= $version~)" "python3 (<< $next)" python3-numpy python3-numpy-abi \
              python3-pandas; do
  grep -qF "$wanted" <<<"$depends" || fail "Depends does not name $wanted"
done
names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$' | sort -u)
# A name may be a virtual package (numpy's ABI, python3-numpy-abiN) that an
# installed package provides.
provided=$(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' | sed -n 's/^ii *//p' \
           | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$' | sort -u)
for name in $names; do
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' \
    || grep -qxF "$name" <<<"$provided" \
    || fail "Depends names $name, which no package installed here is or provides"
done

dpkg -x "$deb" "$work/root"
dpkg -x "$main" "$work/root"
site=$work/root/usr/lib/python3/dist-packages
modules=("$site"/aerimon/_core.cpython-*.so)
[ -f "${modules[0]}" ] || fail "the package has no usr/lib/python3/dist-packages/aerimon/_core*.so"
suffix=$("$python" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
[ "${modules[0]##*/}" = "_core$suffix" ] || fail "${modules[0]##*/} is not named for $python ($suffix)"
while read -r library path; do
  owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
  [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
  [ -n "$owner" ] && grep -qx "$owner" <<<"$names" \
    || fail "the module links $library (package '${owner:-none}'), which Depends does not name"
done < <(ldd "${modules[0]}" | awk '$2 == "=>" && $3 ~ /^\// {print $1, $3}' |
         grep -Ff <(readelf -d "${modules[0]}" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'))

# Installed together, neither package may hold a file of the other.
shared=$(comm -12 <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort) \
                  <(dpkg-deb -c "$main" | awk '$1 !~ /^d/ {print $6}' | sort))
[ -z "$shared" ] || fail "both packages hold: $shared"

# In a fresh interpreter from another folder, so that nothing else is found.
cd "$work"
printf '20,14,95,3.5\n' | "$work/root/usr/bin/aerimon-calc" --csv | tail -n 1 >"$work/tool-row"
PYTHONPATH=$site BUILD_DIR=$AERIMON_BUILD_DIR ROOT=$work/root "$python" - "$work/tool-row" <<'PY' \
  || fail "the unpacked module does not work as the unpacked tool does"
import os, sys
import aerimon
assert aerimon.__file__.startswith(os.environ["ROOT"] + "/"), aerimon.__file__
texts = aerimon.compute_texts(20, 14, pressure=95, velocity=3.5)
row = ",".join(str(texts[name]) for name in aerimon.COLUMNS)
tool = open(sys.argv[1]).read().strip()
assert row == tool, (row, tool)
# Nothing from the build tree but the unpacked files (the scratch folder is
# inside it).
root = os.environ["ROOT"] + "/"
loaded = [line.split()[-1] for line in open("/proc/self/maps") if os.environ["BUILD_DIR"] + "/" in line]
assert all(path.startswith(root) for path in loaded), loaded
PY
echo "python3-aerimon imports and gives the tool's figures"
