# Generates the project of the metrics clamp and runs the probe on it: the procedure of 30,000
# logical lines keeps its line count, and its informational values stay within 32 bits (Main calls
# it, so its informational complexity would overflow them and is clamped).
# A relative WORK lies in the test's private temporary folder, never in the build folder.
if(DEFINED WORK AND NOT IS_ABSOLUTE "${WORK}")
  set(WORK "$ENV{TMPDIR}/${WORK}")
endif()
execute_process(COMMAND ${PYTHON} ${GENERATOR} ${WORK} RESULT_VARIABLE generated)
execute_process(COMMAND ${PROBE} --metrics ${WORK}/Clamp/Wide.vbp OUTPUT_VARIABLE document RESULT_VARIABLE result)
if(NOT generated EQUAL 0 OR NOT result EQUAL 0
   OR NOT document MATCHES "\"name\": \"Churn\", \"LLOC\": 30000, \"SFIN\": 1, \"SFOUT\": 0, \"IFIO\": 90300, \"IC1\": 2147483647,")
  message(FATAL_ERROR "the clamp project (${generated}, ${result}):\n${document}")
endif()
