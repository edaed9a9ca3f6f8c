# Helpers shared by every folder's CMakeLists.

# The public data sets (puzzles/, nrbf-streams/) live outside the repository,
# by default in shared/data beside the checkout. Tests and benchmarks that read
# them are told the folder at compile time and skip when it is absent, so a
# clone without it still runs a green suite. A relative path is taken from the
# source folder (a string, not a PATH entry, which CMake would take from the
# folder cmake was started in).
cmake_path(SET public_data_default NORMALIZE "${CMAKE_SOURCE_DIR}/../shared/data")
set(WENDRIP_PUBLIC_DATA_DIR "${public_data_default}" CACHE STRING
    "Folder of the public data sets (puzzles/, nrbf-streams/); tests that need it skip when absent")
cmake_path(ABSOLUTE_PATH WENDRIP_PUBLIC_DATA_DIR BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" NORMALIZE
           OUTPUT_VARIABLE WENDRIP_PUBLIC_DATA_PATH)
if(NOT IS_DIRECTORY "${WENDRIP_PUBLIC_DATA_PATH}")
  message(STATUS "Public data sets not found at ${WENDRIP_PUBLIC_DATA_PATH}: the tests that read them skip")
endif()

# wendrip_public_data(TARGET): WENDRIP_PUBLIC_DATA_DIR as a string in TARGET's code.
function(wendrip_public_data target)
  target_compile_definitions(${target} PRIVATE WENDRIP_PUBLIC_DATA_DIR="${WENDRIP_PUBLIC_DATA_PATH}")
endfunction()

# wendrip_module(NAME [DEPS target...] [PUBLIC_DEPS target...])
# One library per source folder: every .cpp directly in the calling folder
# (sub-folders add their own libraries). Target: wendrip_<NAME>.
function(wendrip_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(wendrip_${name} STATIC ${sources})
  target_include_directories(wendrip_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(wendrip_${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  wendrip_source_warnings(wendrip_${name})
endfunction()

function(wendrip_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# The game's own sources also refuse shadowed names and virtual-function
# slips; tests and tools keep the common set, since test macros shadow freely.
function(wendrip_source_warnings target)
  wendrip_warnings(${target})
  target_compile_options(${target} PRIVATE -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
endfunction()

# wendrip_test_folder(FOLDER DEPS target...)
# One GoogleTest executable per tests/ folder, every .cpp in it.
function(wendrip_test_folder folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    WENDRIP_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    WENDRIP_ASSET_DIR="${WENDRIP_ASSET_DIR}")
  wendrip_public_data(${target})
  wendrip_warnings(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${folder})
endfunction()
