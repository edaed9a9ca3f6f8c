# Read by ctest after the tests are discovered: the window test runs without
# leak detection (see CMakeLists.txt).
set_tests_properties(SdlWindowTest.OpensInPortraitDrawsAndCloses PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
