# Helpers shared by the tests and the benchmarks (tests/support). The local
# HTTP server is built on cpp-httplib, whose Debian package compiles the
# library once and ships its flags in pkg-config; whatever talks to a real
# server links wendrip_test_http_server and includes "local_http_server.h".
include_guard(GLOBAL)
pkg_check_modules(CPP_HTTPLIB IMPORTED_TARGET GLOBAL cpp-httplib)
find_path(CPP_HTTPLIB_HEADER httplib.h HINTS ${CPP_HTTPLIB_INCLUDE_DIRS})
if(NOT CPP_HTTPLIB_FOUND OR NOT CPP_HTTPLIB_HEADER)
  message(FATAL_ERROR "The tests' local HTTP server needs cpp-httplib (<httplib.h> and its pkg-config file), "
                      "which is missing: run tools/ensure-deps.sh test (Debian package libcpp-httplib-dev)")
endif()
add_library(wendrip_test_http_server INTERFACE)
target_include_directories(wendrip_test_http_server INTERFACE "${PROJECT_SOURCE_DIR}/tests/support")
target_link_libraries(wendrip_test_http_server INTERFACE PkgConfig::CPP_HTTPLIB Threads::Threads)

# The rules a screen's layout keeps in every window, checked on a live engine
# (tests/support/layout_rules.h).
if(TARGET wendrip_platform AND NOT TARGET wendrip_test_layout_rules)
  add_library(wendrip_test_layout_rules STATIC "${PROJECT_SOURCE_DIR}/tests/support/layout_rules.cpp")
  target_include_directories(wendrip_test_layout_rules PUBLIC "${PROJECT_SOURCE_DIR}/tests/support")
  target_link_libraries(wendrip_test_layout_rules PUBLIC wendrip_platform)
  wendrip_warnings(wendrip_test_layout_rules)
endif()
