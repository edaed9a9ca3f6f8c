# The browser build (Emscripten): the game's pure libraries and their tests as
# WebAssembly, the tests run under Node.js by ctest. Only what stands on the
# browser's own APIs is built here; the SDL, curl and test-server parts are not.

# Exceptions are caught in the game (bad grid files, bad JSON), so every object
# and every link keeps them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# The header-only libraries (nlohmann's JSON, CLI11) come from the build
# machine's Debian packages through a folder that holds only their headers: the
# system include folder itself would shadow Emscripten's own C and C++ headers.
# wendrip_web_headers(TARGET FOLDER PROBE PACKAGE): TARGET names the FOLDER of
# headers, found where PROBE (a header inside it) lives; PACKAGE is named when
# it is missing.
set(web_include "${CMAKE_BINARY_DIR}/web-include")
function(wendrip_web_headers target folder probe package)
  string(MAKE_C_IDENTIFIER "WENDRIP_WEB_${folder}_INCLUDE" found)
  find_path(${found} "${folder}/${probe}" NO_CMAKE_FIND_ROOT_PATH PATHS /usr/include /usr/local/include)
  if(NOT ${found})
    message(FATAL_ERROR "The web build needs the headers ${folder}/${probe} (Debian package ${package})")
  endif()
  file(COPY "${${found}}/${folder}" DESTINATION "${web_include}")
  string(REPLACE "::" "_" library "${target}")
  add_library(${library} INTERFACE)
  target_include_directories(${library} SYSTEM INTERFACE "${web_include}")
  add_library(${target} ALIAS ${library})
endfunction()
wendrip_web_headers(nlohmann_json::nlohmann_json nlohmann json.hpp nlohmann-json3-dev)
wendrip_web_headers(CLI11::CLI11 CLI CLI.hpp libcli11-dev)
find_package(Threads REQUIRED)

foreach(module base platform board rules playmodel gridfiles reporting progress play shell)
  add_subdirectory(src/${module})
endforeach()
add_library(wendrip_all INTERFACE)
foreach(module base platform platform_headless platform_web board rules playmodel gridfiles reporting progress play
               shell)
  target_link_libraries(wendrip_all INTERFACE wendrip_${module})
endforeach()
add_subdirectory(src/app)

# The page's folder (build/web/site), ready for any static web server: the page,
# its manifest and service worker, the program, the files it reads at once
# packed beside it (wendrip.data), and the asset folder with the grid files,
# which the game fetches one by one. The grid files are written by a
# wendrip-gridgen built for this machine (WENDRIP_HOST_GRIDGEN).
set(WENDRIP_HOST_GRIDGEN "" CACHE FILEPATH "wendrip-gridgen built for the build machine, for the page's grid files")
set(WENDRIP_WEB_SITE "${CMAKE_BINARY_DIR}/site")
file(GLOB_RECURSE web_asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
file(GLOB web_page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/app/page/*")
set_target_properties(wendrip PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${WENDRIP_WEB_SITE}"
                      LINK_DEPENDS "${web_asset_files};${CMAKE_SOURCE_DIR}/src/platform/web/web_page.js")
target_link_options(wendrip PRIVATE "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
                    -sEXPORTED_RUNTIME_METHODS=ccall -sENVIRONMENT=web)
add_custom_target(wendrip_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy ${web_page_files} "${WENDRIP_WEB_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets" "${WENDRIP_WEB_SITE}/assets"
  DEPENDS ${web_page_files}
  COMMENT "Putting the page's folder together")
add_dependencies(wendrip_page wendrip)
if(WENDRIP_HOST_GRIDGEN)
  file(GLOB web_pack_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/gridgen/pack/*.txt")
  set(web_last_grid "${WENDRIP_WEB_SITE}/assets/00-99999.grid")
  add_custom_command(
    OUTPUT "${web_last_grid}"
    COMMAND "${WENDRIP_HOST_GRIDGEN}" grids --pack "${CMAKE_SOURCE_DIR}/tools/gridgen/pack"
            --out "${WENDRIP_WEB_SITE}/assets"
    DEPENDS "${WENDRIP_HOST_GRIDGEN}" ${web_pack_files}
    COMMENT "Writing the page's grid files from the grid pack")
  add_custom_target(wendrip_page_grids ALL DEPENDS "${web_last_grid}")
  add_dependencies(wendrip_page_grids wendrip_page)
else()
  message(STATUS "No WENDRIP_HOST_GRIDGEN: the page's folder gets no grid files")
endif()

# The grid generator's library (its command spawns threads and runs on the build machine only).
file(GLOB web_gridgen_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/gridgen/*.cpp")
list(REMOVE_ITEM web_gridgen_sources "${CMAKE_SOURCE_DIR}/tools/gridgen/main.cpp")
add_library(wendrip_gridgen STATIC ${web_gridgen_sources})
target_include_directories(wendrip_gridgen PUBLIC "${CMAKE_SOURCE_DIR}/tools")
target_link_libraries(wendrip_gridgen PUBLIC wendrip_board wendrip_rules wendrip_platform)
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

# The page in a real Chromium (tests/web): Playwright's library from the npm
# registry, locked by tests/web/package-lock.json, driving the chromium on PATH.
# It needs the grid files, so a build without WENDRIP_HOST_GRIDGEN leaves it out.
if(WENDRIP_HOST_GRIDGEN)
  find_program(WENDRIP_NPM npm REQUIRED)
  set(browser_tests "${CMAKE_BINARY_DIR}/browser-tests")
  file(MAKE_DIRECTORY "${browser_tests}")
  set(browser_test_sources "${CMAKE_SOURCE_DIR}/tests/web/package.json" "${CMAKE_SOURCE_DIR}/tests/web/package-lock.json"
                           "${CMAKE_SOURCE_DIR}/tests/web/page_test.mjs" "${CMAKE_SOURCE_DIR}/tests/web/page_support.mjs"
                           "${CMAKE_SOURCE_DIR}/tests/web/storage_test.mjs" "${CMAKE_SOURCE_DIR}/tests/web/theme_test.mjs")
  add_custom_command(
    OUTPUT "${browser_tests}/node_modules/playwright-core/package.json"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/tests/web/package.json"
            "${CMAKE_SOURCE_DIR}/tests/web/package-lock.json" "${browser_tests}"
    COMMAND "${WENDRIP_NPM}" ci --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY "${browser_tests}"
    DEPENDS "${CMAKE_SOURCE_DIR}/tests/web/package.json" "${CMAKE_SOURCE_DIR}/tests/web/package-lock.json"
    COMMENT "Installing the browser tests' npm packages")
  add_custom_target(wendrip_browser_tests ALL
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/tests/web/page_test.mjs"
            "${CMAKE_SOURCE_DIR}/tests/web/page_support.mjs" "${CMAKE_SOURCE_DIR}/tests/web/storage_test.mjs"
            "${CMAKE_SOURCE_DIR}/tests/web/theme_test.mjs" "${browser_tests}"
    DEPENDS "${browser_tests}/node_modules/playwright-core/package.json" ${browser_test_sources})
  add_test(NAME web.browser.page COMMAND "${WENDRIP_NODE}" --test page_test.mjs storage_test.mjs theme_test.mjs WORKING_DIRECTORY "${browser_tests}")
  set_tests_properties(web.browser.page PROPERTIES LABELS "web;browser" TIMEOUT 400 ENVIRONMENT
    "WENDRIP_WEB_SITE=${WENDRIP_WEB_SITE};WENDRIP_CAPTURES=${CMAKE_BINARY_DIR}/captures")
endif()
