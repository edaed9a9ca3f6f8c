// The board's layout arithmetic on chosen screens and panels, and what a
// cell widget shows of its cell.

#include <gtest/gtest.h>

#include "playmodel/board_layout.h"
#include "playmodel/cell_look.h"

namespace {

TEST(LayoutArithmetic, ThePlayZoneIsNeverNarrowerThanNineBySixteen) {
  const struct {
    float w, h, ratio;
    bool scrollable;
  } cases[] = {
      {1080, 1920, 0.5625f, false},  // 9:16 itself
      {1080, 2340, 0.5625f, false},  // narrower: kept at 9:16
      {1081, 1920, 0.5625f, false},  // just wider, within the margin
      {1536, 2048, 0.75f, true},     // 3:4 takes its own proportions
      {1920, 1080, 1920.0f / 1080.0f, true},
      {1080, 0, 0.5625f, false},  // no height: 9:16, as the default
  };
  for (const auto& c : cases) {
    PlayZoneAspect a = playZoneAspect(c.w, c.h);
    EXPECT_FLOAT_EQ(a.ratio, c.ratio) << c.w << "x" << c.h;
    EXPECT_EQ(a.scrollable, c.scrollable) << c.w << "x" << c.h;
  }
}

TEST(LayoutArithmetic, NineCellsFillThePanelsSmallerSide) {
  const struct {
    const char* what;
    float panelW, panelH, templW, templH;
    float scale, cellsAcross, cellsDown, offX, offY;
    int marginColumns, marginRows;
  } cases[] = {
      {"taller than wide", 900, 1200, 100, 100, 1, 9, 12, 0, 150, 1, 2},
      {"wider than tall", 1200, 900, 100, 100, 1, 12, 9, 150, 0, 2, 1},
      {"square", 450, 450, 100, 100, 0.5f, 9, 9, 0, 0, 1, 1},
      {"a large template", 900, 900, 150, 150, 900.0f / 9 / 150, 9, 9, 0, 0, 1, 1},
      // A square panel takes the height-based scale: 50 / 50, not 50 / 100.
      {"square, with a flat template", 450, 450, 100, 50, 1, 4.5f, 9, -225, 0, -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoardLayout l = layoutBoard(c.panelW, c.panelH, c.templW, c.templH);
    EXPECT_FLOAT_EQ(l.scale, c.scale);
    EXPECT_FLOAT_EQ(l.scaleY, c.scale);
    EXPECT_FLOAT_EQ(l.largeurCase, c.panelW / 9);
    EXPECT_FLOAT_EQ(l.hauteurCase, c.panelH / 9);
    EXPECT_FLOAT_EQ(l.largeurCase2, c.scale * c.templW);
    EXPECT_FLOAT_EQ(l.hauteurCase2, c.scale * c.templH);
    EXPECT_FLOAT_EQ(l.nombreDeCasesX, c.cellsAcross);
    EXPECT_FLOAT_EQ(l.nombreDeCasesY, c.cellsDown);
    EXPECT_FLOAT_EQ(l.offsetAffichageX, c.offX);
    EXPECT_FLOAT_EQ(l.offsetAffichageY, c.offY);
    EXPECT_FLOAT_EQ(l.PanelGrilleWidth, c.panelW / 2);
    EXPECT_FLOAT_EQ(l.PanelGrilleHeight, c.panelH / 2);
    EXPECT_FLOAT_EQ(l.newCaseWidth, c.scale * c.templW);
    EXPECT_FLOAT_EQ(l.newCaseHeight, c.scale * c.templH);
    EXPECT_EQ(marginColumns(l), c.marginColumns);
    EXPECT_EQ(marginRows(l), c.marginRows);
  }
}

TEST(LayoutArithmetic, CellsMarginsAndCoverSitOnTheSameSteps) {
  // 900 x 1200 with a 100 x 100 template: cells of 100, 150 above the grid.
  BoardLayout l = layoutBoard(900, 1200, 100, 100);
  EXPECT_EQ(cellPosition(l, 0, 0), (BoardPoint{-450, -150}));
  EXPECT_EQ(cellPosition(l, 3, 5), (BoardPoint{-150, -650}));
  EXPECT_EQ(cellPosition(l, 8, 8), (BoardPoint{350, -950}));

  // One margin column each side over rows -1 to 9, two margin rows above and
  // below over columns 9 down to -1.
  std::vector<BoardPoint> margins = marginCellPositions(l);
  ASSERT_EQ(margins.size(), 11u * 1 * 2 + 11u * 2 * 2);
  EXPECT_EQ(margins[0], (BoardPoint{450, 100}));     // right of the grid, row -1
  EXPECT_EQ(margins[1], (BoardPoint{-550, 100}));    // left of it
  EXPECT_EQ(margins[22], (BoardPoint{450, -50}));    // above column 9
  EXPECT_EQ(margins[23], (BoardPoint{450, -1050}));  // below it
  EXPECT_EQ(margins.back(), (BoardPoint{-550, -1150}));

  EXPECT_EQ(coverCellPosition(l, kCoverFirstColumn, 0), (BoardPoint{450, 0}));
  EXPECT_EQ(coverCellPosition(l, kCoverLastColumn, kCoverRows - 1), (BoardPoint{-550, -1000}));
  // The cover squares over the grid blink: nine columns, rows D - 1 to D + 7.
  int blinking = 0;
  for (int row = 0; row < kCoverRows; ++row)
    for (int column = kCoverFirstColumn; column >= kCoverLastColumn; --column)
      if (coverCellBlinks(l, column, row)) {
        ++blinking;
        EXPECT_TRUE(column >= 0 && column <= 8 && row >= 1 && row <= 9) << column << ", " << row;
      }
  EXPECT_EQ(blinking, 81);
}

TEST(CellLook, BlockLinesFollowTheBlocks) {
  const struct {
    int x, y;
    BlockLines lines;
  } cases[] = {
      {3, 5, {false, true, true, false}},  // left and bottom
      {4, 4, {false, false, false, false}}, {0, 0, {true, true, false, false}},
      {8, 8, {false, false, true, true}},   {2, 6, {true, false, false, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(blockLines(c.x, c.y), c.lines) << c.x << ", " << c.y;
}

TEST(CellLook, PencilMarksShowPlainOrRed) {
  CaseClass cell;
  cell.suppositions = (1u << 1) | (1u << 6);     // 2 and 7
  cell.suppositionsRED = (1u << 6) | (1u << 2);  // 7 is contradicted; 3 is not pencilled
  for (int d = 1; d <= 9; ++d) {
    std::string expected = d == 2 ? "2" : d == 7 ? "<color=red>7</Color>" : "";
    EXPECT_EQ(pencilMarkText(cell, d), expected) << d;
  }
  EXPECT_EQ(pencilMarkText(cell, 0), "");
  EXPECT_EQ(pencilMarkText(cell, 10), "");
}

}  // namespace
