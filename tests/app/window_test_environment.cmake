# Read by ctest after the tests are discovered: the games played in a window
# run without leak detection (see CMakeLists.txt).
foreach(test WindowE2E.TurnedToLandscapeMidGridTheGameGoesOnWhereItWas)
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
