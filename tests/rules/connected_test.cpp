#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "board_strings.h"
#include "rules/connected.h"

namespace {

std::vector<CoupleCase> connectedOf(const GameBoard& b, int x, int y) {
  std::vector<CoupleCase> list;
  EnumereLesCasesConnectees(b, x, y, list);
  return list;
}

TEST(ConnectedCells, CentreCellInRowColumnBlockOrder) {
  const GameBoard b = boardFromStrings(kEmptyPuzzle);
  std::vector<CoupleCase> list{{7, 7}};  // the caller's list is appended to, not cleared
  EnumereLesCasesConnectees(b, 4, 4, list);
  const std::vector<CoupleCase> expected{{7, 7}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {5, 4}, {6, 4},
                                         {7, 4}, {8, 4}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 5},
                                         {4, 6}, {4, 7}, {4, 8}, {3, 3}, {3, 5}, {5, 3}, {5, 5}};
  EXPECT_EQ(list, expected);
}

TEST(ConnectedCells, EveryCellHasTwentyDistinctPeersInsideTheGrid) {
  const GameBoard b = boardFromStrings(kEmptyPuzzle);
  for (int px = 0; px < 9; ++px)
    for (int py = 0; py < 9; ++py) {
      const auto list = connectedOf(b, px, py);
      ASSERT_EQ(list.size(), 20u) << px << "," << py;
      std::set<std::pair<int, int>> distinct;
      for (CoupleCase c : list) {
        distinct.insert({c.x, c.y});
        EXPECT_TRUE(c.x >= 0 && c.x < 9 && c.y >= 0 && c.y < 9);
        EXPECT_FALSE(c.x == px && c.y == py);
        const bool sameBlock = c.x / 3 == px / 3 && c.y / 3 == py / 3;
        EXPECT_TRUE(c.x == px || c.y == py || sameBlock);
      }
      EXPECT_EQ(distinct.size(), 20u);
    }
}

TEST(ConnectedCells, PositionsOutsideTheGridHaveNone) {
  const GameBoard b = boardFromStrings(kEmptyPuzzle);
  const GameBoard neverLoaded;  // 10 × 10 declared, no cell held
  for (CoupleCase p : {CoupleCase{9, 0}, CoupleCase{0, 9}, CoupleCase{9, 9}, CoupleCase{-1, 4}, CoupleCase{4, 12}}) {
    EXPECT_TRUE(connectedOf(b, p.x, p.y).empty()) << p.x << "," << p.y;
  }
  EXPECT_TRUE(connectedOf(neverLoaded, 4, 4).empty());
}

// Row 4: 1 . . . [cell] . . . .   column 4 and block around (4, 4) vary.
TEST(Candidates, MaskOfACell) {
  struct Case {
    const char* what;
    std::string_view puzzle;
    int x, y;
    std::uint32_t mask;
  };
  const Case cases[] = {
      {"empty board: every digit", kEmptyPuzzle, 4, 4, 0x1FF},
      {"row, column and block hold all nine: none",
       "....7...."
       "....8...."
       "....9...."
       "...4.5..."
       "12.....36"
       "........."
       "........."
       "........."
       ".........",
       4, 4, 0},
      {"a digit held twice in a row is excluded once",
       "........."
       "........."
       "........."
       "........."
       "3.3......"
       "........."
       "........."
       "........."
       ".........",
       4, 4, 0x1FF & ~0x4u},
      {"a cell holding a digit: only that digit, even when it repeats nearby",
       "........."
       "........."
       "........."
       "........."
       "....6.6.."
       "........."
       "........."
       "........."
       ".........",
       4, 4, 0x20},
      {"block cells count, cells elsewhere do not",
       "........9"
       "........."
       "........."
       "...2....."
       "........."
       ".....8..."
       "........."
       "........."
       ".........",
       4, 4, 0x1FF & ~(0x2u | 0x80u)},
  };
  for (const Case& c : cases) {
    const GameBoard b = boardFromStrings(c.puzzle);
    EXPECT_EQ(ListPossibilities(b, c.x, c.y), c.mask) << c.what;
  }
}

TEST(Candidates, PencilMarksSolutionAndNonPlayableCellsPlayNoPart) {
  GameBoard b = boardFromStrings(kEmptyPuzzle);
  b.Board.at(4, 4).suppositions = 0x1FF;
  b.Board.at(3, 4).suppositions = 0x1FF;
  enter(b, 0, 4, 9);  // wrong: the solution there is 5, but 9 still leaves
  EXPECT_EQ(ListPossibilities(b, 4, 4), 0x0FFu);
  EXPECT_EQ(ListPossibilities(b, 9, 0), 0u);  // extra column
  EXPECT_EQ(ListPossibilities(b, 9, 9), 0u);
  EXPECT_EQ(ListPossibilities(b, -1, 0), 0u);  // off the board
  EXPECT_EQ(ListPossibilities(b, 0, 10), 0u);
  EXPECT_EQ(ListPossibilities(GameBoard{}, 4, 4), 0u);
}

TEST(Candidates, TextColoursEachDigitInOrder) {
  const std::string bright = "<color=#42FFC7ff>", dim = "<color=#7396b5ff>";
  auto expected = [&](std::uint32_t mask) {
    std::string s;
    for (int d = 1; d <= 9; ++d) s += ((mask >> (d - 1)) & 1 ? bright : dim) + std::to_string(d) + "</color>";
    return s;
  };
  EXPECT_EQ(possibilitiesText(0x101),
            "<color=#42FFC7ff>1</color><color=#7396b5ff>2</color><color=#7396b5ff>3</color>"
            "<color=#7396b5ff>4</color><color=#7396b5ff>5</color><color=#7396b5ff>6</color>"
            "<color=#7396b5ff>7</color><color=#7396b5ff>8</color><color=#42FFC7ff>9</color>");
  EXPECT_EQ(possibilitiesText(0), expected(0));
  EXPECT_EQ(possibilitiesText(0x1FF), expected(0x1FF));
  EXPECT_EQ(possibilitiesText(0xFFFFFE00u | 0x10), expected(0x10));  // bits past digit 9 mean nothing
}

}  // namespace
