# The layer order of the sources, checked on every #include line.
#
#   cmake -DSOURCE_ROOT=<the src folder> -P cmake/check_layers.cmake
#
# Each folder of src/ is a layer; the back ends under src/platform/ are layers
# of their own. A file may include headers of its own layer and of the layers
# listed for it below, so no include runs up or sideways. An include of a
# folder that is no layer, a path that climbs out with "..", and a folder that
# has no place in the table fail too: a new folder gets its row before it gets
# code. Angle-bracket includes are library headers and are checked only when
# they name a layer. docs/layers.md explains the table.
#
# Exits non-zero with one line per wrong include, "file:line: what is wrong".

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "check_layers: SOURCE_ROOT must name the source folder")
endif()
get_filename_component(SOURCE_ROOT "${SOURCE_ROOT}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_ROOT}")
  message(FATAL_ERROR "check_layers: ${SOURCE_ROOT} is no folder")
endif()

# What each layer may include besides itself, lowest layer first.
set(layers base board rules playmodel platform platform/headless platform/sdl platform/web platform/curl gridfiles
           reporting progress play shell app)
set(below_base "")
set(below_board base)
set(below_rules base board)
set(below_playmodel base board rules)
set(below_platform base)
set(below_platform/headless base platform)
set(below_platform/sdl base platform)
set(below_platform/web base platform)
set(below_platform/curl base platform)
set(below_gridfiles base board platform)
set(below_reporting base platform)
set(below_progress base board rules playmodel platform gridfiles reporting)
set(below_play ${below_progress} progress)
set(below_shell ${below_play} play)
set(below_app ${layers})

# Includes that break the order today, each "<layer> -> <included header>",
# excused until the code that needs them is reshaped. An entry that no longer
# matches any include fails the check, so the list only ever shrinks.
if(NOT DEFINED KNOWN_EXCEPTIONS)
  # Includes allowed against the table for a while, each with why; none today.
  set(KNOWN_EXCEPTIONS "")
endif()

# The layer a path under the source folder belongs to: its first folder, or
# platform/<back end> for the back ends.
function(layer_of path out)
  string(REPLACE "/" ";" segments "${path}")
  list(LENGTH segments count)
  list(GET segments 0 layer)
  if(layer STREQUAL "platform" AND count GREATER 2)
    list(GET segments 1 backend)
    set(layer "platform/${backend}")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The line number of `line` in `file`, searching after the line found last
# time for the same file, so a repeated include is reported at each place.
function(line_number file line out)
  if(NOT DEFINED "text_of_${file}")
    file(READ "${file}" content)
    set("text_of_${file}" "\n${content}\n" PARENT_SCOPE)
    set(content "\n${content}\n")
    set(cursor 0)
  else()
    set(content "${text_of_${file}}")
    set(cursor "${cursor_of_${file}}")
  endif()
  string(SUBSTRING "${content}" ${cursor} -1 rest)
  string(FIND "${rest}" "\n${line}\n" at)
  if(at EQUAL -1)
    set(${out} "?" PARENT_SCOPE)
    return()
  endif()
  math(EXPR at "${at} + ${cursor}")
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" newlines "${before}")
  list(LENGTH newlines count)
  math(EXPR number "${count} + 1")
  math(EXPR next "${at} + 1")
  set("cursor_of_${file}" ${next} PARENT_SCOPE)
  set(${out} ${number} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_ROOT}" "${SOURCE_ROOT}/*.h" "${SOURCE_ROOT}/*.hpp" "${SOURCE_ROOT}/*.cpp"
     "${SOURCE_ROOT}/*.cc" "${SOURCE_ROOT}/*.inl")
list(SORT sources)

set(problems "")
set(used_exceptions "")
foreach(source ${sources})
  set(where "${SOURCE_ROOT}/${source}")
  layer_of("${source}" layer)
  if(NOT source MATCHES "/" OR NOT layer IN_LIST layers)
    list(APPEND problems "${where}:1: ${layer} is no layer of the table in cmake/check_layers.cmake: give it a row")
    continue()
  endif()
  file(STRINGS "${where}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(include_line ${includes})
    string(REGEX MATCH "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)" found "${include_line}")
    set(delimiter "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    set(problem "")
    if(header MATCHES "(^|/)\\.\\.?/")
      set(problem "\"${header}\" climbs out of its folder: include it by its path from the source folder")
    elseif(header MATCHES "/")
      layer_of("${header}" target)
      if(NOT target IN_LIST layers)
        if(delimiter STREQUAL "\"")
          set(problem "\"${header}\" names no layer of the source folder")
        endif()
      elseif(NOT target STREQUAL layer AND NOT target IN_LIST below_${layer})
        if("${layer} -> ${header}" IN_LIST KNOWN_EXCEPTIONS)
          list(APPEND used_exceptions "${layer} -> ${header}")
        else()
          string(REPLACE ";" " " allowed "${below_${layer}}")
          if(allowed STREQUAL "")
            set(allowed "nothing")
          endif()
          string(CONCAT problem "${layer} may not include \"${header}\": ${target} is not below ${layer}"
                        " (${layer} may include ${allowed})")
        endif()
      endif()
    endif()
    if(NOT problem STREQUAL "")
      line_number("${where}" "${include_line}" number)
      list(APPEND problems "${where}:${number}: ${problem}")
    endif()
  endforeach()
endforeach()

foreach(exception ${KNOWN_EXCEPTIONS})
  if(NOT exception IN_LIST used_exceptions)
    list(APPEND problems
         "cmake/check_layers.cmake: the known exception \"${exception}\" matches no include any more: remove it")
  endif()
endforeach()

list(LENGTH sources checked)
if(problems)
  foreach(problem ${problems})
    message(NOTICE "${problem}")
  endforeach()
  list(LENGTH problems count)
  message(FATAL_ERROR "The includes break the layer order in ${count} place(s); the table is in docs/layers.md")
endif()
message(STATUS "Layer order kept by the includes of ${checked} files")
