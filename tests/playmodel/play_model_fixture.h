#pragma once
// A play model on the board the loader would make of a puzzle (see
// board_strings.h), with the cells the tables use named.

#include <string>

#include "../rules/board_strings.h"
#include "playmodel/play_model.h"

namespace testing_support {

inline constexpr CoupleCase kGivenCell{0, 0};
inline constexpr CoupleCase kCellA{1, 0};
inline constexpr CoupleCase kCellB{5, 4};

// The board of an empty puzzle but for a given 1 in the top-left cell
// (solution row 1 2 3 …): the other cells are to find.
inline PlayModel playModel() {
  std::string puzzle(kEmptyPuzzle);
  puzzle[0] = '1';
  PlayModel model;
  static_cast<GameBoard&>(model) = boardFromStrings(puzzle);
  return model;
}

}  // namespace testing_support
