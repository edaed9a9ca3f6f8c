#pragma once
// What the game does to a fresh grid of the easy levels before play: it turns empty cells into
// givens, spreading the remaining empty cells over rows and columns, until a number that
// depends on the level is left. The generator repeats it to check what the player will get.

#include "gridgen/grid.h"

namespace gridgen {

// Cells left to find on a fresh grid of this level, or -1 when the game leaves the grid as
// delivered.
int cellsLeftByGame(int level);

// The puzzle the player starts from: the puzzle with cells of the solution filled in, as the
// game fills them, until `cellsLeft` empty cells remain.
Digits prefill(const Digits& puzzle, const Digits& solution, int cellsLeft);

}  // namespace gridgen
