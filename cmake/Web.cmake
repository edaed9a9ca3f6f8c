# The browser build (Emscripten): the game's pure libraries and their tests as
# WebAssembly, the tests run under Node.js by ctest. Only what stands on the
# browser's own APIs is built here; the SDL, curl and test-server parts are not.

# Exceptions are caught in the game (bad grid files, bad JSON), so every object
# and every link keeps them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# nlohmann's headers come from the build machine's Debian package through a
# folder that holds only them: the system include folder itself would shadow
# Emscripten's own C and C++ headers.
find_path(WENDRIP_NLOHMANN_INCLUDE nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH
          PATHS /usr/include /usr/local/include)
if(NOT WENDRIP_NLOHMANN_INCLUDE)
  message(FATAL_ERROR "The web build needs nlohmann's JSON headers (Debian package nlohmann-json3-dev)")
endif()
set(web_json_include "${CMAKE_BINARY_DIR}/web-include")
file(COPY "${WENDRIP_NLOHMANN_INCLUDE}/nlohmann" DESTINATION "${web_json_include}")
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE "${web_json_include}")
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
find_package(Threads REQUIRED)

foreach(module base platform board rules playmodel gridfiles)
  add_subdirectory(src/${module})
endforeach()

# The grid generator's library (its command spawns threads and runs on the build machine only).
file(GLOB web_gridgen_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/gridgen/*.cpp")
list(REMOVE_ITEM web_gridgen_sources "${CMAKE_SOURCE_DIR}/tools/gridgen/main.cpp")
add_library(wendrip_gridgen STATIC ${web_gridgen_sources})
target_include_directories(wendrip_gridgen PUBLIC "${CMAKE_SOURCE_DIR}/tools")
target_link_libraries(wendrip_gridgen PUBLIC wendrip_board wendrip_platform)
wendrip_warnings(wendrip_gridgen)

if(NOT WENDRIP_BUILD_TESTS)
  return()
endif()
enable_testing()
include(GoogleTest)
# The tests run under the build machine's Node.js, without the thread flag emcmake
# names (threads are not used here, and newer Node.js refuses that flag).
find_program(WENDRIP_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${WENDRIP_NODE}")

# GoogleTest from Debian's sources (package googletest), compiled for the browser build.
set(WENDRIP_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest's sources (Debian package googletest)")
if(NOT EXISTS "${WENDRIP_GOOGLETEST_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "The web tests need GoogleTest's sources at ${WENDRIP_GOOGLETEST_SOURCE} "
                      "(Debian package googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory("${WENDRIP_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

# wendrip_web_test_folder(FOLDER DEPS target... [SKIP file...])
# The tests/ folder's GoogleTest cases as one Node.js program, every .cpp in it but the
# SKIP ones (those that start other programs, which a WebAssembly program cannot).
# NODERAWFS gives the program the build machine's files, as the native tests have them.
function(wendrip_web_test_folder folder)
  cmake_parse_arguments(ARG "" "" "DEPS;SKIP" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp")
  foreach(skip ${ARG_SKIP})
    list(REMOVE_ITEM sources "${CMAKE_SOURCE_DIR}/tests/${folder}/${skip}")
  endforeach()
  set(target web_test_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} gtest gtest_main gmock)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
                      -sINITIAL_MEMORY=64MB)
  target_compile_definitions(${target} PRIVATE
    WENDRIP_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    WENDRIP_ASSET_DIR="${WENDRIP_ASSET_DIR}")
  wendrip_public_data(${target})
  wendrip_warnings(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 TEST_PREFIX "web."
    PROPERTIES LABELS web)
endfunction()

wendrip_web_test_folder(board DEPS wendrip_board SKIP peer_test.cpp)
wendrip_web_test_folder(rules DEPS wendrip_rules)
wendrip_web_test_folder(gridgen DEPS wendrip_gridgen SKIP command_test.cpp)
