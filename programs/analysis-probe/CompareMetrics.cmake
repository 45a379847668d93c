# Runs the probe with --metrics, once and with two analyses in one process, and fails unless the
# "metrics" part of each document equals the golden file, with the fixture folder written <dir>
# and file dates and the number of files written <date> and <files>.
# A second analysis in one process must not add to the values of the first.
foreach(runs 1 2)
  execute_process(COMMAND ${PROBE} --metrics --runs ${runs} ${INPUT} OUTPUT_VARIABLE document RESULT_VARIABLE result)
  string(FIND "${document}" "\"metrics\":" start)
  string(FIND "${document}" ",\n \"error_count\":" end)
  if(NOT result EQUAL 0 OR start EQUAL -1 OR end EQUAL -1)
    message(FATAL_ERROR "no metrics printed (${result}):\n${document}")
  endif()
  math(EXPR length "${end} - ${start}")
  string(SUBSTRING "${document}" ${start} ${length} metrics)
  string(REPLACE "${DIR}" "<dir>" metrics "${metrics}")
  # File dates come from the checkout, not from the fixture; framework assemblies count among the
  # files where they are installed.
  string(REGEX REPLACE "\"DATEF\": [0-9.e+]+" "\"DATEF\": <date>" metrics "${metrics}")
  string(REGEX REPLACE "\"FILES\": [0-9]+" "\"FILES\": <files>" metrics "${metrics}")
  file(READ ${GOLDEN} golden)
  string(STRIP "${golden}" golden)
  if(NOT metrics STREQUAL golden)
    message(FATAL_ERROR "--runs ${runs}: the metrics differ from ${GOLDEN}:\n${metrics}")
  endif()
endforeach()
