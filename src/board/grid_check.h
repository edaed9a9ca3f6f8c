#pragma once
// What makes a record something the board can hold, and a grid file the game
// can deliver.

#include <string>
#include <vector>

#include "board/binary_grid.h"

// Every problem found, one sentence each; empty when the board can hold the
// record, a saved grid in progress included: the grid is 9 × 9 and its
// arrays reach that far; digits are 0 to 9, ranks 0 to 99 and pencil marks
// among the nine digits; every cell has a solution digit 1 to 9.
std::vector<std::string> findRecordProblems(const BinaryGrid& grid);

// Every problem found, one sentence each; empty when the grid is sound: what
// the board can hold, and the solution is a complete, valid Sudoku; every
// placed digit equals its solution and is a given (rank 99); every cell to
// find has a rank of its own, 1 to 98.
std::vector<std::string> findGridProblems(const BinaryGrid& grid);
