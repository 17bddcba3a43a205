# SPDX-License-Identifier: GPL-3.0-or-later
# The second .deb, python3-aerimon: the Python package aerimon (src/python,
# installed as the install component "python"), with its own copyright file
# and changelog. Included by packaging/CMakeLists.txt after CPack, whose
# configuration it takes over for everything it does not set here; its own
# configuration is CPackConfig-python.cmake:
#   cpack -G DEB --config CPackConfig-python.cmake
# (scripts/package makes both packages).
set(_python_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/python3-aerimon)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${_python_doc_dir} COMPONENT python)
install(FILES deb/python3-aerimon.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME python3-aerimon
        COMPONENT python)

# The module is built for one version of the interpreter (its file name
# says which): the package depends on that version, as Debian's own
# extension modules do.
string(REPLACE "." ";" _version "${AERIMON_PYTHON_VERSION}")
list(GET _version 0 _major)
list(GET _version 1 _minor)
math(EXPR _next_minor "${_minor} + 1")
# The module calls numpy's C interface (its allocator), so, as Debian's own
# extension modules do (dh_numpy3), the package depends on the numpy C ABI
# it was built for and on the first numpy with the C API it was built against,
# as Debian's numpy states them in /usr/share/numpy3/versions.
set(_numpy_depends python3-numpy)
if(EXISTS /usr/share/numpy3/versions)
  file(STRINGS /usr/share/numpy3/versions _abi REGEX "^abi [0-9]+$")
  file(STRINGS /usr/share/numpy3/versions _api_min REGEX "^api-min-version [^ ]+$")
  if(_abi AND _api_min)
    string(REPLACE "abi " "" _abi "${_abi}")
    string(REPLACE "api-min-version " "" _api_min "${_api_min}")
    set(_numpy_depends "python3-numpy (>= ${_api_min}), python3-numpy-abi${_abi}")
  endif()
endif()
set(AERIMON_PYTHON_DEPENDS
    "python3 (>= ${_major}.${_minor}~), python3 (<< ${_major}.${_next_minor}), ${_numpy_depends}, python3-pandas")
set(AERIMON_PYTHON_DESCRIPTION
    "The figures of the Aerimon calculator (relative humidity, enthalpy, moisture\\n"
    "content, absolute humidity, dew point and velocity pressure from the dry-\\n"
    "and wet-bulb temperatures, the barometric pressure and the air velocity),\\n"
    "to the last digit, over numpy arrays and pandas DataFrames, computed in\\n"
    "compiled code on as many threads as asked. aerimon.dask maps them over a\\n"
    "Dask DataFrame's partitions. Also the batch tool's texts, the ASHRAE 2017\\n"
    "reference figures and its psychrometric chart.")
string(JOIN "" AERIMON_PYTHON_DESCRIPTION ${AERIMON_PYTHON_DESCRIPTION})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/python_cpack_config.cmake.in
               ${PROJECT_BINARY_DIR}/CPackConfig-python.cmake @ONLY)
