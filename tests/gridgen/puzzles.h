#pragma once
// Puzzle builders shared by the generator's tests.

#include <initializer_list>
#include <utility>

#include "gridgen/grid.h"

namespace gridgen_test {

inline gridgen::Digits puzzle(const char* text) { return *gridgen::parsePuzzle(text); }

// An empty grid with these (cell, digit) clues.
inline gridgen::Digits withClues(std::initializer_list<std::pair<int, int>> clues) {
  gridgen::Digits g{};
  for (auto [cell, digit] : clues) {
    g[cell] = static_cast<std::uint8_t>(digit);
  }
  return g;
}

// Consistent givens that leave the top-left cell without a candidate: 2 to 9 in its row, 1 in
// its column.
inline gridgen::Digits withoutSolution() {
  return withClues({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {72, 1}});
}

}  // namespace gridgen_test
