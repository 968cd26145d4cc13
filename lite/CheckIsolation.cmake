# The reader's isolation check (run by ctest):
#   cmake -DSOURCE_DIR=<tree> -DLINK_REPORT=<file> -P lite/CheckIsolation.cmake
# Fails when a file of lite/ or apps/kyvlite/ includes a header of one of the
# full program's folders (any top-level folder but lite/ and platform/), or
# when the link report of cmake/LiteIsolation.cmake names a library of theirs.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT LINK_REPORT)
  message(FATAL_ERROR "CheckIsolation: SOURCE_DIR and LINK_REPORT are required")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# The folders whose headers the reader must not include.
file(GLOB entries RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(forbidden "")
foreach(entry ${entries})
  if(IS_DIRECTORY "${SOURCE_DIR}/${entry}" AND NOT entry MATCHES "^(lite|platform|build|\\..*)$")
    list(APPEND forbidden ${entry})
  endif()
endforeach()

set(faults "")
file(GLOB_RECURSE sources "${SOURCE_DIR}/lite/*" "${SOURCE_DIR}/apps/kyvlite/*")
foreach(source ${sources})
  if(NOT source MATCHES "\\.(h|hpp|cpp|cc|cxx|inc)$")
    continue()
  endif()
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  get_filename_component(source_dir "${source}" DIRECTORY)
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
    # A relative include is judged by where it lands, the others by their first folder.
    if(header MATCHES "^\\.\\.?/")
      get_filename_component(target "${source_dir}/${header}" ABSOLUTE)
      file(RELATIVE_PATH header "${SOURCE_DIR}" "${target}")
    endif()
    string(REGEX REPLACE "/.*$" "" first "${header}")
    if(header MATCHES "/" AND first IN_LIST forbidden)
      file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
      string(APPEND faults "  ${where} includes ${header}\n")
    endif()
  endforeach()
endforeach()

if(NOT EXISTS "${LINK_REPORT}")
  string(APPEND faults "  link report ${LINK_REPORT} is missing\n")
else()
  file(STRINGS "${LINK_REPORT}" report)
  foreach(line ${report})
    if(line MATCHES "^BAD ([^ ]+) ([^ ]+) (.*)$")
      string(APPEND faults "  ${CMAKE_MATCH_1} links ${CMAKE_MATCH_2} (${CMAKE_MATCH_3})\n")
    endif()
  endforeach()
endif()

if(faults)
  message(FATAL_ERROR "The companion reader reaches into the full program:\n${faults}")
endif()
message(STATUS "The companion reader links and includes only Qt, system libraries, GoogleTest, platform/ and itself")
