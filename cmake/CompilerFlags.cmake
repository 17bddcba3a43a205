# SPDX-License-Identifier: GPL-3.0-or-later
# Flags for every target of the project. The floating-point rules are a usage
# requirement of the libraries that compute (src/CMakeLists.txt), not set
# here. CI
# builds with -DCMAKE_COMPILE_WARNING_AS_ERROR=ON (.ci/run, scripts/test).
add_compile_options(-Wall -Wextra)

# float-divide-by-zero stays off: the engine relies on IEEE division giving
# an infinity or NaN (a pressure of 0 divides the specific volume by zero),
# which its stores (StoreSingle, StoreDouble in
# src/common/single_store.h) then detect and turn into a marker. Everything
# else undefined, a float store of an out-of-range double included, stops.
set(_san -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
         -fno-omit-frame-pointer)
if(AERIMON_SANITIZE)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()

if(AERIMON_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "AERIMON_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Every library the fuzz targets link is instrumented for coverage and
  # checked by the same sanitizers; only the targets themselves link the
  # fuzzer's main (fuzz/CMakeLists.txt).
  add_compile_options(${_san} -fsanitize=fuzzer-no-link)
  add_link_options(${_san})
endif()
