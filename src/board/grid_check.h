#pragma once
// What makes a record a grid file the game can deliver.

#include <string>
#include <vector>

#include "board/binary_grid.h"

// Every problem found, one sentence each; empty when the grid is sound:
// the grid is 9 × 9; digits are 0 to 9 and ranks 0 to 99; the solution is a
// complete, valid Sudoku; every placed digit equals its solution and is a
// given (rank 99); every cell to find has a rank of its own, 1 to 98.
std::vector<std::string> findGridProblems(const BinaryGrid& grid);
