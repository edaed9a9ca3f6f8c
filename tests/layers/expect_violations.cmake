# Runs the layer check on the fixture tree, which holds one wrong include of
# each kind beside includes that are right, and wants it to fail naming every
# wrong one by file and line, and nothing else. A second run excuses the board's
# include as a known exception and lists one more that nothing needs any more.
#
#   cmake -DCHECK=<check_layers.cmake> -DFIXTURE=<fixture src folder> -P expect_violations.cmake

cmake_minimum_required(VERSION 3.25)

function(run_check exceptions out_result out_text)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_ROOT=${FIXTURE}" "-DKNOWN_EXCEPTIONS=${exceptions}" -P "${CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} "${result}" PARENT_SCOPE)
  # The fixture's own folder, however it is spelled, reads as <fixture>/.
  string(REPLACE "${FIXTURE}/" "<fixture>/" text "${out}${err}")
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

# Fails unless `text` holds each of the expected lines and exactly that many
# problem lines ("<fixture>/file:line: …" or a note on the exception list).
function(expect_lines text)
  set(failures "")
  foreach(expected ${ARGN})
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
      string(APPEND failures "\n  missing: ${expected}")
    endif()
  endforeach()
  string(REGEX MATCHALL "(<fixture>/[^\n:]+:[0-9?]+: |the known exception )" reported "${text}")
  list(LENGTH reported count)
  list(LENGTH ARGN wanted)
  if(NOT count EQUAL wanted)
    string(APPEND failures "\n  ${count} problem lines reported, ${wanted} expected")
  endif()
  if(failures)
    message(FATAL_ERROR "The layer check did not report the fixture's wrong includes:${failures}\n--- output:\n${text}")
  endif()
endfunction()

set(wrong
    "<fixture>/board/reads_files.h:8: board may not include \"platform/files.h\": platform is not below board"
    "<fixture>/rules/logs.cpp:4: rules may not include \"platform/log.h\""
    "<fixture>/rules/logs.cpp:7: \"../platform/log.h\" climbs out of its folder"
    "<fixture>/platform/headless/draws.cpp:5: platform/headless may not include \"platform/sdl/renderer.h\""
    "<fixture>/app/main.cpp:6: \"gridgen/grid.h\" names no layer"
    "<fixture>/widgets/button.h:1: widgets is no layer of the table")

run_check("" result text)
if(result EQUAL 0)
  message(FATAL_ERROR "The layer check passed a tree with wrong includes:\n${text}")
endif()
expect_lines("${text}" ${wrong})

list(REMOVE_AT wrong 0)
run_check("board -> platform/files.h;play -> shell/start_script.h" result text)
if(result EQUAL 0)
  message(FATAL_ERROR "The layer check passed a tree with wrong includes:\n${text}")
endif()
expect_lines("${text}" ${wrong} "the known exception \"play -> shell/start_script.h\" matches no include any more")
