#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` of the Python package alone (its component, "python")
# into a scratch prefix: the package lands in that prefix's
# lib/python3.X/dist-packages, the folder Debian's interpreter searches for
# /usr/local and /usr, and imports from there with nothing of the build.
set -euo pipefail
: "${AERIMON_BUILD_DIR:?}" "${AERIMON_SCRATCH:?}"
python=/usr/bin/python3
dest=$AERIMON_SCRATCH/python-install
rm -rf "$dest"
cmake --install "$AERIMON_BUILD_DIR" --component python --prefix "$dest" >/dev/null
version=$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
site=$dest/lib/python$version/dist-packages
suffix=$("$python" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
files=$(cd "$dest" && find . -type f | sort)
expected=$(printf '%s\n' "./lib/python$version/dist-packages/aerimon/__init__.py" \
  "./lib/python$version/dist-packages/aerimon/_core$suffix" \
  "./lib/python$version/dist-packages/aerimon/dask.py" \
  ./share/doc/python3-aerimon/changelog.gz ./share/doc/python3-aerimon/copyright \
  ./share/lintian/overrides/python3-aerimon | sort)
[ "$files" = "$expected" ] || { echo "FAIL: installed:"; echo "$files"; exit 1; } >&2
# Debian's interpreter searches this folder under /usr/local: the same
# relative path below the prefix.
"$python" -c 'import site, sys; sys.exit(0 if "/usr/local/lib/python%d.%d/dist-packages" % sys.version_info[:2] in site.getsitepackages() else 1)' \
  || { echo "FAIL: $python does not search /usr/local/lib/python$version/dist-packages" >&2; exit 1; }
cd "$dest"
# Nothing from the build tree but the installed files (the scratch prefix is
# inside it).
PYTHONPATH=$site BUILD_DIR=$AERIMON_BUILD_DIR "$python" -c '
import os, aerimon
here = os.getcwd() + "/"
assert aerimon.__file__.startswith(here), aerimon.__file__
assert aerimon.compute_texts(20, 14)["rh"] == "51.02"
loaded = [l.split()[-1] for l in open("/proc/self/maps") if os.environ["BUILD_DIR"] + "/" in l]
assert all(path.startswith(here) for path in loaded), loaded
'
echo "the installed package imports"
