# Copies a fixture folder, takes every permission from one file in the copy and runs the probe on
# the copy; fails unless the output matches PATTERN. Root reads any file through its capabilities,
# so as root the probe runs without them (setpriv drops them from the bounding set), as an ordinary
# user would meet the file.
#
#   cmake -DPROBE=... -DSOURCE=fixture-folder -DINPUT=entry-inside-it -DLOCKED=file-inside-it
#         -DWORK=scratch -DPATTERN=regex [-DABSENT=regex] -P Unreadable.cmake
cmake_minimum_required(VERSION 3.20)

foreach(variable PROBE SOURCE INPUT LOCKED WORK PATTERN)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
# A relative WORK lies in the test's private temporary folder, never in the build folder.
if(DEFINED WORK AND NOT IS_ABSOLUTE "${WORK}")
  set(WORK "$ENV{TMPDIR}/${WORK}")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${SOURCE}/" DESTINATION "${WORK}")
execute_process(COMMAND chmod 000 "${WORK}/${LOCKED}" COMMAND_ERROR_IS_FATAL ANY)

set(runner "")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  find_program(SETPRIV setpriv REQUIRED)
  set(runner ${SETPRIV} --bounding-set=-dac_override,-dac_read_search,-fowner --)
endif()
execute_process(COMMAND ${runner} ${PROBE} "${WORK}/${INPUT}" OUTPUT_VARIABLE out ERROR_VARIABLE err)
execute_process(COMMAND chmod 644 "${WORK}/${LOCKED}")
if(NOT out MATCHES "${PATTERN}" OR (DEFINED ABSENT AND out MATCHES "${ABSENT}"))
  message(FATAL_ERROR "the output does not match ${PATTERN} or matches ${ABSENT}:\n${out}\n${err}")
endif()
