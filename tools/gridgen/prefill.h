#pragma once
// What the game does to a fresh grid of the easy levels before play: it turns empty cells into
// givens, spreading the remaining empty cells over rows and columns, until a number that
// depends on the level is left. The generator runs the game's own pre-fill on a board made from
// the puzzle, so what it checks is what the player gets.

#include "gridgen/grade.h"
#include "gridgen/grid.h"

namespace gridgen {

// Cells left to find on a fresh grid of this level, or -1 when the game leaves the grid as
// delivered.
int cellsLeftByGame(int level);

// The puzzle the player starts from: the puzzle with cells of the solution filled in, as the
// game fills them, until `cellsLeft` empty cells remain.
Digits prefill(const Digits& puzzle, const Digits& solution, int cellsLeft);

// The puzzle of a fresh grid of this level as the game hands it to the player.
Digits puzzleAsPlayed(const Digits& puzzle, const Digits& solution, int level);

// The grade of what the player solves: the puzzle after the pre-fill of its level.
Grade gradeAsPlayed(const Digits& puzzle, const Digits& solution, int level);

}  // namespace gridgen
