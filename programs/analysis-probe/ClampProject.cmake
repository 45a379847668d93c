# Generates the project of the metrics clamp and runs the probe on it: the procedure of 30,000
# logical lines keeps its line count, and its informational values stay within 32 bits.
execute_process(COMMAND ${PYTHON} ${GENERATOR} ${WORK} RESULT_VARIABLE generated)
execute_process(COMMAND ${PROBE} --metrics ${WORK}/Clamp/Wide.vbp OUTPUT_VARIABLE document RESULT_VARIABLE result)
if(NOT generated EQUAL 0 OR NOT result EQUAL 0
   OR NOT document MATCHES "\"name\": \"Churn\", \"LLOC\": 30000, \"SFIN\": 0, \"SFOUT\": 0, \"IFIO\": [0-9]+, \"IC1\": [0-9]+,")
  message(FATAL_ERROR "the clamp project (${generated}, ${result}):\n${document}")
endif()
