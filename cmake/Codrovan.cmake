# codrovan_library(NAME [DEPENDS lib...] [UI_DEPENDS lib...] [PACKAGES pkg-config-module...] [QT])
#
# Builds the folder's sources (every .cpp directly in the folder) into the static library
# codrovan_NAME, its ui/ subfolder (when present) into codrovan_NAME_ui with Qt (linking UI_DEPENDS,
# the windows of other folders it opens, which the core library must not link), and every
# tests/*.cpp into one test program NAME_tests registered with CTest. Timing programs,
# tests/*BenchmarkTest.cpp, build into NAME_benchmarks with the CTest label "benchmark", which
# tools/test leaves out and tools/bench runs. Sources are globbed so that adding a module needs
# no edit here.

# codrovan_add_test(NAME COMMAND [ARGUMENT...])
#
# Registers a test that runs in a private environment of its own (cmake/TestEnvironment.sh):
# offscreen Qt, fresh XDG, home and temporary folders, so that plain ctest never touches the
# user's files. A target's program is named with $<TARGET_FILE:target>. A command that starts with
# xvfb-run (`xvfb-run -a [-s "SERVER ARGUMENTS"] COMMAND...`) runs under tools/xvfb-free instead, on
# a display of its own that Xvfb picks, so that such tests run side by side.
# The tests that take minutes under the sanitizers, each with its seconds on a CI machine of two
# cores. A fresh build has no timings of earlier runs, so ctest would start them in the order they
# were added, and one added late would run on alone at the end while the other core idles (the
# command walk, two and a half minutes, did): the longest start first.
set(CODROVAN_LONG_TESTS command_walk_under_xvfb 153 windows_main 128 dazavaz_internal_errors 110
    dazavaz_askfile 70 dazavaz_windowkeys 69 probe_diagram_images 56 resolution_large 53
    dazavaz_commands_under_xvfb 52 probe_reports 47 probe_temporary_folder 42 dazavaz_savetyped 38
    probe_graphs 33 readers_binaries 32 zoomlet 30 driver 29 diagrams_ChainOfAMillionNodes 28
    diagrams_RandomGraphOfAMillionEdges 26 dazavaz_menus_under_xvfb 26 dazavaz_smallcontrols 26
    probe_two_analyses 25 probe_hostile_solution_projects 25 probe_pdf_links_calltrees 24
    probe_phase1_workers 23 probe_special_outputs 20 passes_metrics 11 probe_hostile_search_path 9
    probe_hostile_namespaces 4)

# What the output of a probe run shows when its document lists an internal error: the tests that
# run the probe fail on it (FAIL_REGULAR_EXPRESSION).
set(CODROVAN_INTERNAL_ERROR_LISTED "\"internal_errors\": \\[[^]]")

function(codrovan_add_test name)
  set(command ${ARGN})
  list(GET command 0 first)
  # xvfb-run -a takes the first display number without a lock file, and two of them started at
  # the same moment took the same one; the lock that kept them apart ran them one at a time.
  if(first MATCHES "(^|/)xvfb-run$")
    list(POP_FRONT command)
    set(server)
    while(command)
      list(GET command 0 option)
      if(option STREQUAL "-a")
        list(POP_FRONT command)
      elseif(option STREQUAL "-s")
        list(POP_FRONT command option serverArguments)
        set(server -s "${serverArguments}")
      elseif(option MATCHES "^-")
        message(FATAL_ERROR "codrovan_add_test(${name}): xvfb-run option ${option} has no counterpart in tools/xvfb-free")
      else()
        break()
      endif()
    endwhile()
    set(command /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/xvfb-free ${server} ${command})
  endif()
  add_test(NAME ${name}
           COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/TestEnvironment.sh ${PROJECT_BINARY_DIR}/test-scratch ${command})
  list(FIND CODROVAN_LONG_TESTS ${name} at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET CODROVAN_LONG_TESTS ${at} seconds)
    set_property(TEST ${name} PROPERTY COST ${seconds})
  endif()
endfunction()

# Builds test sources into the GoogleTest program `program` of the library lib and registers it
# as the test testName.
function(codrovan_test_program program testName lib uilib sources extraLibs)
  add_executable(${program} ${sources})
  target_link_libraries(${program} PRIVATE ${lib} ${uilib} ${extraLibs}
                        GTest::gtest GTest::gmock codrovan_test_main)
  # Every test program has the shared test helpers, also those of the folders listed before
  # testsupport (the target is known by the time the build is generated).
  if(NOT lib STREQUAL "codrovan_testsupport")
    target_link_libraries(${program} PRIVATE codrovan_testsupport)
  endif()
  if(uilib)
    set_target_properties(${program} PROPERTIES AUTOMOC ON)
  endif()
  target_compile_definitions(${program} PRIVATE
    CODROVAN_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures"
    CODROVAN_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
  codrovan_add_test(${testName} $<TARGET_FILE:${program}>)
  set_tests_properties(${testName} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
# With Ninja, moc runs again only when a header it already knew changes; a header added to an
# existing build would never be moc'ed. When a target's header list changes, drop its autogen
# timestamp so that moc runs.
function(codrovan_refresh_autogen target headers)
  set(listFile ${CMAKE_CURRENT_BINARY_DIR}/${target}_headers.txt)
  set(old "")
  if(EXISTS ${listFile})
    file(READ ${listFile} old)
  endif()
  if(NOT old STREQUAL "${headers}")
    file(WRITE ${listFile} "${headers}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# A unity build (CMAKE_UNITY_BUILD, which tools/test turns on for CI's fresh clones) compiles a
# target's sources in batches, one file after another in one translation unit; the files listed in
# cmake/UnitySolo.cmake define file-local names that an earlier file of their batch also defines,
# so they compile on their own.
include(${CMAKE_CURRENT_LIST_DIR}/UnitySolo.cmake)
function(codrovan_unity_solo)
  foreach(source IN LISTS ARGN)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(relative IN_LIST CODROVAN_UNITY_SOLO)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

function(codrovan_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPENDS;UI_DEPENDS;PACKAGES;TEST_DEPENDS" ${ARGN})
  set(lib codrovan_${name})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB folderSources ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  codrovan_unity_solo(${folderSources})
  if(sources)
    add_library(${lib} ${CODROVAN_LIBRARY_KIND} ${sources})
    set(scope PUBLIC)
  else()
    add_library(${lib} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${lib} ${scope} ${PROJECT_SOURCE_DIR})
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(${lib} ${scope} ${dep})
  endforeach()
  foreach(pkg IN LISTS ARG_PACKAGES)
    pkg_check_modules(PKG_${pkg} REQUIRED IMPORTED_TARGET ${pkg})
    target_link_libraries(${lib} ${scope} PkgConfig::PKG_${pkg})
  endforeach()
  if(ARG_QT)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    target_link_libraries(${lib} ${scope} Qt6::Widgets)
    set_target_properties(${lib} PROPERTIES AUTOMOC ON)
    codrovan_refresh_autogen(${lib} "${headers}")
  endif()

  set(uilib)
  file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  # Headers are listed too, so that a new Q_OBJECT header is seen by moc in an existing build.
  file(GLOB ui_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  # A ui/ folder with a CMakeLists.txt of its own is a library of its own (it links more than
  # this folder's library).
  if(ui_sources AND TARGET Qt6::Widgets AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ui/CMakeLists.txt)
    set(uilib ${lib}_ui)
    add_library(${uilib} ${CODROVAN_LIBRARY_KIND} ${ui_sources} ${ui_headers})
    target_link_libraries(${uilib} PUBLIC ${lib} ${ARG_UI_DEPENDS} Qt6::Widgets)
    set_target_properties(${uilib} PROPERTIES AUTOMOC ON)
    codrovan_refresh_autogen(${uilib} "${ui_headers}")
  endif()

  if(CODROVAN_FUZZ)
    file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
    foreach(fuzzer IN LISTS fuzzers)
      get_filename_component(fuzzName ${fuzzer} NAME_WE)
      add_executable(${fuzzName} ${fuzzer})
      target_link_libraries(${fuzzName} PRIVATE ${lib})
      target_link_options(${fuzzName} PRIVATE -fsanitize=fuzzer)
    endforeach()
  endif()

  if(CODROVAN_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    set(benchmarks ${tests})
    list(FILTER benchmarks INCLUDE REGEX "BenchmarkTest\\.cpp$")
    list(FILTER tests EXCLUDE REGEX "BenchmarkTest\\.cpp$")
    if(tests)
      codrovan_test_program(${name}_tests ${name} ${lib} "${uilib}" "${tests}" "${ARG_TEST_DEPENDS}")
    endif()
    if(benchmarks AND CODROVAN_BENCHMARKS)
      codrovan_test_program(${name}_benchmarks ${name}_benchmarks ${lib} "${uilib}" "${benchmarks}"
                            "${ARG_TEST_DEPENDS}")
      set_tests_properties(${name}_benchmarks PROPERTIES LABELS benchmark)
    endif()
  endif()
endfunction()
