#pragma once
// The board and the record of grid files and saved grids, one into the other.

#include "board/binary_grid.h"
#include "board/board.h"

// The record's shape and cells on the board. A fresh board (`fresh`, from the
// working copy of a grid file) is made first; a saved grid refills the cells
// of the board the working copy made. Each cell of the record's extent is
// filled as GameBoard::fillCell says. The caller has checked the record
// (findRecordProblems).
void boardFromRecord(GameBoard& board, const BinaryGrid& record, bool fresh);

// The board as a record: its shape and the four arrays over the whole board,
// the extra last column and row included. The scalar fields other than the
// size (level, times, finished flag) are left for the caller.
BinaryGrid recordFromBoard(const GameBoard& board);
