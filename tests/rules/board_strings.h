#pragma once
// Small boards written as text: 81 characters row by row from the top-left
// cell, a digit for a given and '.' for a cell to find. The board is filled
// through the same record the loader reads, so cells look as after a load.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "board/board.h"

// A valid solution, row by row.
inline constexpr std::string_view kSolution =
    "123456789"
    "456789123"
    "789123456"
    "234567891"
    "567891234"
    "891234567"
    "345678912"
    "678912345"
    "912345678";

inline constexpr std::string_view kEmptyPuzzle =
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    ".........";

// Digits are givens (rank 99); each '.' is a cell to find, ranked 1, 2, … in
// reading order. The extra column and row stay nonjouable.
inline GameBoard boardFromStrings(std::string_view puzzle, std::string_view solution = kSolution) {
  EXPECT_EQ(puzzle.size(), 81u);
  EXPECT_EQ(solution.size(), 81u);
  BinaryGrid grid;
  grid.init(9, 9);
  grid.sizeX = grid.sizeY = 9;
  std::uint8_t rank = 1;
  for (std::size_t i = 0; i < 81 && i < puzzle.size() && i < solution.size(); ++i) {
    const int x = int(i % 9), y = int(i / 9);
    grid.laGrilleSolution.at(x, y) = std::uint8_t(solution[i] - '0');
    if (puzzle[i] >= '1' && puzzle[i] <= '9') {
      grid.laGrilleValeurs.at(x, y) = std::uint8_t(puzzle[i] - '0');
      grid.laGrilleRang.at(x, y) = 99;
    } else {
      grid.laGrilleRang.at(x, y) = rank++;
    }
  }
  GameBoard board;
  board.createBoard();
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) board.fillCell(x, y, grid);
  return board;
}

// A digit the player typed.
inline void enter(GameBoard& board, int x, int y, int v) {
  CaseClass& c = board.Board.at(x, y);
  c.value = v;
  c.affichage = 0;
  c.couleur = board.CouleurNormale;
}

inline void clearRedrawMarks(GameBoard& board) {
  for (int x = 0; x < board.Board.extentX(); ++x)
    for (int y = 0; y < board.Board.extentY(); ++y) board.Board.at(x, y).modified = false;
  board.GridModified = false;
}

using CellSet = std::set<std::pair<int, int>>;

inline CellSet flaggedCells(const GameBoard& board) {
  CellSet s;
  for (int x = 0; x < board.Board.extentX(); ++x)
    for (int y = 0; y < board.Board.extentY(); ++y)
      if (board.Board.at(x, y).erreur) s.insert({x, y});
  return s;
}

// The board's digits row by row, '.' for 0: two boards compare at a glance.
inline std::string digitsOf(const GameBoard& board) {
  std::string s;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const int v = board.Board.at(x, y).value;
      s += v == 0 ? '.' : char('0' + v);
    }
  return s;
}
