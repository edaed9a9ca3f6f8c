#pragma once
// Grids with every entry telling where it came from, so a value read from the
// wrong place or the wrong array shows.

#include "board/binary_grid.h"

// A saved grid: 10 × 10 arrays, gridNumber 0, every member set.
inline BinaryGrid savedGridSample() {
  BinaryGrid g;
  g.init(10, 10);
  g.sizeX = 9;
  g.sizeY = 9;
  g.duration = 1234.5f;
  g.bestDuration = 0.1f;
  g.finished = true;
  g.level = 3;
  g.gridNumber = 0;
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) {
      g.laGrilleValeurs.at(x, y) = std::uint8_t((x * 3 + y) % 10);
      g.laGrilleRang.at(x, y) = std::uint8_t(x * 10 + y);
      g.laGrilleSuppositions.at(x, y) = std::uint16_t(0x101 * x + 0x1F1 * y + (x == 9 ? 0xF000 : 0));
      g.laGrilleSolution.at(x, y) = std::uint8_t(200 + x + y);
    }
  return g;
}

// The solution digit of a valid Sudoku at column x, row y.
inline int validSolution(int x, int y) { return (x + 3 * (y % 3) + y / 3) % 9 + 1; }

// A sound grid file: 9 × 9 arrays, a valid solution, givens where
// (x + 2y) % 3 == 0, the other cells ranked 1, 2, … in scan order.
inline BinaryGrid gridFileSample() {
  BinaryGrid g;
  g.init(9, 9);
  g.sizeX = 9;
  g.sizeY = 9;
  g.level = 2;
  int rank = 1;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      g.laGrilleSolution.at(x, y) = std::uint8_t(validSolution(x, y));
      if ((x + 2 * y) % 3 == 0) {
        g.laGrilleValeurs.at(x, y) = g.laGrilleSolution.at(x, y);
        g.laGrilleRang.at(x, y) = 99;
      } else {
        g.laGrilleRang.at(x, y) = std::uint8_t(rank++);
      }
    }
  return g;
}

// The same record with every array `extentY` deep, the entries kept in their
// cells: a well-formed record any reader takes, as large as one likes.
inline BinaryGrid deepened(const BinaryGrid& g, int extentY) {
  BinaryGrid deep = g;
  auto copyInto = [extentY](const auto& from, auto& to) {
    to.resize(from.extentX(), extentY);
    for (int x = 0; x < from.extentX(); ++x)
      for (int y = 0; y < from.extentY() && y < extentY; ++y) to.at(x, y) = from.at(x, y);
  };
  copyInto(g.laGrilleValeurs, deep.laGrilleValeurs);
  copyInto(g.laGrilleRang, deep.laGrilleRang);
  copyInto(g.laGrilleSuppositions, deep.laGrilleSuppositions);
  copyInto(g.laGrilleSolution, deep.laGrilleSolution);
  return deep;
}
