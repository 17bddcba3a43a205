# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts: the CMake options that put a compiler cache (ccache)
# in front of the compilers, where the machine has one; without it the
# options are empty and everything is compiled afresh, as on a new machine.
#   compiler_cache   an array of CMake options, for "${compiler_cache[@]}"
# The cache's paths are made relative to the checkout, so that a second
# clone of the same sources (CI's fresh clone) finds what the first compiled;
# the debug information then names the folder that compiled an object first.
# AERIMON_CCACHE=0 turns the cache off.
# Without a cache the launchers are set empty, so that a build folder
# configured while the machine had one still builds once it is gone.
if [ "${AERIMON_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  compiler_cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
  compiler_cache=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
fi
