# Read by ctest after the tests are discovered: the tests that open a window
# run without leak detection (see CMakeLists.txt).
foreach(test SdlWindowTest.OpensInPortraitDrawsAndCloses SdlWindowTest.WaitsForTheTimeGivenOrUntilInputComes
             FrameLoopTest.PresentsOnlyTheFramesThatChangeAndKeepsTimeBetweenThem
             FrameLoopTest.AStopRequestQuitsTheGameAsClosingTheWindowDoes
             WindowOnADisplay.OpensPortraitCentredAndHandsOverEveryNewSizeDownToItsMinimum
             WindowOnADisplay.OpensWhereTheStoreSaysAndKeepsItsPlacementThereThroughFullScreen
             WindowOnADisplay.APlacementThatFitsNoDisplayOpensTheFirstRunsWindowAndSaysWhy
             WindowOnADisplay.AtAPixelRatioOfTwoItDrawsAndPointsAtTwiceThePixels
             WindowOnADisplay.APixelRatioThatIsNoWholeNumberUpToFourIsOneAndSaid)
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
