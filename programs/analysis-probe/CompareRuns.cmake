# Runs the probe with two analyses in one process and fails unless both print the same document
# (the timings aside): a second analysis starts from empty tables.
execute_process(COMMAND ${PROBE} --runs 2 ${INPUT} OUTPUT_VARIABLE out)
string(REGEX REPLACE "\"seconds\": {[^}]*}" "" out "${out}")
string(FIND "${out}" "{\"input\"" second REVERSE)
string(SUBSTRING "${out}" 0 ${second} first)
string(SUBSTRING "${out}" ${second} -1 rest)
if(NOT first STREQUAL rest OR second EQUAL 0)
  message(FATAL_ERROR "the second analysis differs from the first:\n${first}\n----\n${rest}")
endif()
