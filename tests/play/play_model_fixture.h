#pragma once
// A play model on the board the loader would make of a puzzle string (see
// board_strings.h), with a few cells named for the tables.

#include "../rules/board_strings.h"
#include "playmodel/play_model.h"

namespace testing_support {

// The top row: a given 1, then cells to find (solutions 2, 3, …).
inline constexpr std::string_view kTopRowGiven =
    "1........"
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    ".........";

inline constexpr CoupleCase kGivenCell{0, 0};
inline constexpr CoupleCase kCellA{1, 0};
inline constexpr CoupleCase kCellB{5, 4};

inline PlayModel playModel(std::string_view puzzle = kTopRowGiven) {
  PlayModel model;
  static_cast<GameBoard&>(model) = boardFromStrings(puzzle);
  return model;
}

}  // namespace testing_support
