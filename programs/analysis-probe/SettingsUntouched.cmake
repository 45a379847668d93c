# A run from the command line leaves the user's settings as they are. A missing input, a plain
# run and a Summary report make no settings file; a file with the user's comments, blank lines and CR LF line ends and a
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
execute_process(COMMAND ${PROBE} --report Summary --format text --out $ENV{XDG_CONFIG_HOME}/first ${INPUT}
                OUTPUT_QUIET ERROR_QUIET)
file(REMOVE_RECURSE $ENV{XDG_CONFIG_HOME}/first)
if(EXISTS ${dir})
  message(FATAL_ERROR "a Summary report without settings made ${dir}")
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
# Reports, a metrics database and diagrams are the files a run names, and nothing besides: the
# usage record stays out of the analyzer's settings, the database's folder out of the viewer's,
# also when the input is missing or the output folder cannot be written.
set(viewer $ENV{XDG_CONFIG_HOME}/tallyscope)
file(REMOVE_RECURSE ${viewer})
set(out $ENV{XDG_CONFIG_HOME}/outputs)
file(REMOVE_RECURSE ${out})
foreach(run "--report;Summary;--format;html;--out;${out}/one"
            "--report;all;--format;text;--out;${out}/all"
            "--report;Summary;--format;html;--out;/proc/settings-untouched"
            "--save-mtx;${out}/saved.mtx"
            "--diagram;0;--format;dot;--out;${out}/diagrams")
  execute_process(COMMAND ${PROBE} ${run} ${INPUT} OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${PROBE} ${run} ${INPUT}.missing.vbp OUTPUT_QUIET ERROR_QUIET)
  expect_unchanged("${run}")
  if(EXISTS ${viewer})
    message(FATAL_ERROR "${run} made the viewer's settings ${viewer}")
  endif()
endforeach()
if(NOT EXISTS ${out}/one/Summary.html OR NOT EXISTS ${out}/saved.mtx)
  message(FATAL_ERROR "the runs wrote no report or no database into ${out}")
endif()
file(REMOVE_RECURSE ${out})
