/*
 * Pins file names as exact text, with numbers zero-padded to three, two and five digits.
 */
#include <gtest/gtest.h>

#include "board/grid_names.h"

namespace {

TEST(GridFileNames, SeasonLevelAndGridNumberInFixedWidths) {
  EXPECT_EQ(gridFileName(1, 2, 42), "001-02-00042.grid");
  EXPECT_EQ(gridFileName(0, 0, 0), "000-00-00000.grid");
  EXPECT_EQ(gridFileName(123, 45, 99999), "123-45-99999.grid");
  EXPECT_EQ(kTutorialGridName, "00-99999.grid");
  EXPECT_EQ(kCopyFileName, "Copy");
  // One ? stands for each digit of the grid number.
  EXPECT_EQ(savedGridPattern(1, 2), "001-02-?????.grid");
}

}  // namespace
