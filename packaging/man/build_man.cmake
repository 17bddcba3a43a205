# SPDX-License-Identifier: GPL-3.0-or-later
# Writes one manual page: scdoc turns SOURCE into roff, gzip -9n (no name, no
# time stamp) packs it into OUTPUT.
#   cmake -DSCDOC=... -DGZIP=... -DSOURCE=x.1.scd -DOUTPUT=x.1.gz -P build_man.cmake
string(REGEX REPLACE "\\.gz$" "" _page "${OUTPUT}")
execute_process(COMMAND "${SCDOC}" INPUT_FILE "${SOURCE}" OUTPUT_FILE "${_page}"
                RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
execute_process(COMMAND "${GZIP}" -9nf "${_page}" RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${_page}")
endif()
