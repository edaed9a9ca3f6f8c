#pragma once
// What every rule asks of the board: how far the grid proper reaches, which
// cells are judged, what counts as a digit, and the digit masks shared by
// pencil marks, red pencil marks and candidates.

#include <algorithm>
#include <cstdint>

#include "board/board.h"

inline constexpr bool isDigit(std::int32_t v) { return v >= 1 && v <= 9; }

// A value that is no digit 1 to 9 stands for nothing, so a damaged cell can
// neither shift a mask out of range nor index past a digit table.
inline constexpr std::uint32_t digitBit(std::int32_t v) { return isDigit(v) ? 1u << (v - 1) : 0u; }

inline bool holdsDigit(const CaseClass& cell) { return isDigit(cell.value); }
inline bool isPlayable(const CaseClass& cell) { return cell.type == etatCase::valeur; }

// A cell the player still has to find: empty and ranked, neither outside the
// puzzle (rank 0) nor a given (rank 99).
inline bool isCaseARemplir(const CaseClass& cell) {
  return cell.value == 0 && cell.rang != 0 && cell.rang != kRangDonne;
}

// Extents of whole-board scans: the declared size, but never past the cells
// the board really holds (a board that was never loaded holds none).
inline std::int32_t boardExtentX(const GameBoard& b) { return std::clamp(b.sizeTotalX, 0, b.Board.extentX()); }
inline std::int32_t boardExtentY(const GameBoard& b) { return std::clamp(b.sizeTotalY, 0, b.Board.extentY()); }

// Width and height of the grid proper: the board without its extra last
// column and row.
inline std::int32_t gridWidth(const GameBoard& b) { return std::max(0, boardExtentX(b) - 1); }
inline std::int32_t gridHeight(const GameBoard& b) { return std::max(0, boardExtentY(b) - 1); }

inline bool inGrid(const GameBoard& b, std::int32_t x, std::int32_t y) {
  return x >= 0 && y >= 0 && x < gridWidth(b) && y < gridHeight(b);
}

// First column (or row) of the block holding column (or row) v.
inline constexpr std::int32_t blockStart(std::int32_t v) { return v / 3 * 3; }
