# A run from the command line leaves the user's settings as they are. A missing input and a plain
# run make no settings file; a file with the user's comments, blank lines and CR LF line ends and a
# stored filter that no longer exists is byte for byte the same after a plain run; and two runs at
# once, each with a filter of its own (--filter), leave it the same too, so that a later plain run
# lists what the first one did.
set(dir $ENV{XDG_CONFIG_HOME}/codrovan)
set(settings ${dir}/settings.ini)
file(REMOVE_RECURSE ${dir})
execute_process(COMMAND ${PROBE} ${INPUT}.missing.vbp OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${PROBE} ${INPUT} OUTPUT_VARIABLE fresh RESULT_VARIABLE freshResult)
if(NOT freshResult EQUAL 0 OR EXISTS ${dir})
  message(FATAL_ERROR "a run without settings made ${dir} (${freshResult})")
endif()
set(written "; my own settings\r\n\r\n[Options\\Problems]\r\n; a filter of mine, deleted since\r\nSelectedFilter=MyFilter\r\n\r\n[Options]\r\nAnalysisDepth=2\r\n")
file(MAKE_DIRECTORY ${dir})
file(WRITE ${settings} "${written}")
file(READ ${settings} before HEX)
function(expect_unchanged what)
  file(READ ${settings} after HEX)
  if(NOT after STREQUAL before)
    file(READ ${settings} text)
    message(FATAL_ERROR "${what} changed the settings file:\n${text}")
  endif()
endfunction()
execute_process(COMMAND ${PROBE} ${INPUT} OUTPUT_VARIABLE plain RESULT_VARIABLE plainResult)
if(NOT plainResult EQUAL 0)
  message(FATAL_ERROR "the plain run failed (${plainResult})")
endif()
expect_unchanged("a plain run")
execute_process(
  COMMAND sh -c "\"$0\" --filter '<Strict - Show all problems>' \"$1\" >/dev/null & a=$!; \"$0\" --filter '<Hide all problems>' \"$1\" >/dev/null & b=$!; wait $a && wait $b"
          ${PROBE} ${INPUT}
  RESULT_VARIABLE bothResult)
if(NOT bothResult EQUAL 0)
  message(FATAL_ERROR "the two runs with --filter failed (${bothResult})")
endif()
expect_unchanged("two runs with --filter at once")
execute_process(COMMAND ${PROBE} ${INPUT} OUTPUT_VARIABLE again)
string(REGEX REPLACE "\"seconds\": {[^}]*}" "" plain "${plain}")
string(REGEX REPLACE "\"seconds\": {[^}]*}" "" again "${again}")
if(NOT again STREQUAL plain)
  message(FATAL_ERROR "a plain run after the runs with --filter lists other problems:\n${again}")
endif()
