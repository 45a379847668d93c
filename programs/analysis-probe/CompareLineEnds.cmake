# Copies a fixture folder three times, keeps the CR LF of the first copy, ends every line of the
# text files of the second in LF alone (a plain checkout on Linux) and mixes both in the third
# (the first line break CR LF, the rest LF, as an editor on Linux leaves a file), then runs the
# probe on the same input in each copy. Fails unless all three print the same document, the
# folder and the timings aside. Binary files (.frx) and UTF-16 files are copied unchanged.
#
#   cmake -DPROBE=... -DSOURCE=fixture-folder -DINPUT=entry-inside-it -DWORK=scratch -P CompareLineEnds.cmake
cmake_minimum_required(VERSION 3.20)

foreach(variable PROBE SOURCE INPUT WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
# A relative WORK lies in the test's private temporary folder, never in the build folder.
if(DEFINED WORK AND NOT IS_ABSOLUTE "${WORK}")
  set(WORK "$ENV{TMPDIR}/${WORK}")
endif()

set(textTypes vbp vbg sln lst mak bas cls frm ctl dob dsr pag vb vbproj)

# The bytes of a file as hexadecimal text and back: file(READ) without HEX drops every CR.
function(write_hex path hex)
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(codes "")
  foreach(byte IN LISTS bytes)
    math(EXPR code "0x${byte}")
    list(APPEND codes ${code})
  endforeach()
  string(ASCII ${codes} text)
  file(WRITE "${path}" "${text}")
endfunction()

function(convert_line_ends folder mode)
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${folder}/*")
  foreach(file IN LISTS files)
    get_filename_component(extension "${file}" LAST_EXT)
    string(TOLOWER "${extension}" extension)
    string(REGEX REPLACE "^\\." "" extension "${extension}")
    if(NOT extension IN_LIST textTypes)
      continue()
    endif()
    file(READ "${file}" hex HEX)
    if(hex STREQUAL "" OR hex MATCHES "^(fffe|feff)")
      continue()
    endif()
    # One byte per blank-separated pair, so that "0d 0a" can only match a CR LF pair.
    string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
    # A file holding a NUL byte (a fixture of a damaged list) cannot be written back as text: it
    # stays as it is.
    if(bytes MATCHES "(^| )00 ")
      continue()
    endif()
    set(kept "")
    if(mode STREQUAL "mixed")
      string(FIND "${bytes}" "0d 0a " first)
      if(first EQUAL -1)
        continue()
      endif()
      math(EXPR split "${first} + 6")
      string(SUBSTRING "${bytes}" 0 ${split} kept)
      string(SUBSTRING "${bytes}" ${split} -1 bytes)
    endif()
    string(REPLACE "0d 0a " "0a " bytes "${bytes}")
    string(REPLACE " " "" hex "${kept}${bytes}")
    write_hex("${file}" "${hex}")
  endforeach()
endfunction()

file(REMOVE_RECURSE "${WORK}")
foreach(mode crlf lf mixed)
  file(MAKE_DIRECTORY "${WORK}/${mode}")
  file(COPY "${SOURCE}/" DESTINATION "${WORK}/${mode}")
  if(NOT mode STREQUAL "crlf")
    convert_line_ends("${WORK}/${mode}" ${mode})
  endif()
  execute_process(COMMAND ${PROBE} "${WORK}/${mode}/${INPUT}" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the probe failed (${rc}) on the ${mode} copy:\n${out}")
  endif()
  string(REGEX REPLACE "\"seconds\": {[^}]*}" "" out "${out}")
  string(REPLACE "${WORK}/${mode}" "<folder>" out "${out}")
  set(document_${mode} "${out}")
endforeach()

# Two empty analyses would be equal too: the input must give procedures.
if(NOT document_crlf MATCHES "\"procedures\": [1-9]")
  message(FATAL_ERROR "the CR LF original gives no procedures:\n${document_crlf}")
endif()
foreach(mode lf mixed)
  if(NOT document_${mode} STREQUAL document_crlf)
    message(FATAL_ERROR "the ${mode} copy reads differently:\n${document_crlf}\n---- ${mode}:\n${document_${mode}}")
  endif()
endforeach()
