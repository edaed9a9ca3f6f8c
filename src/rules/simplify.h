#pragma once
// Filling cells before play. A grid opened for the first time (and a finished
// grid stored back to be played again) gets givens until only a number of
// cells to find that depends on the level is left, spread evenly over rows
// and columns and chosen without randomness, so the same grid at the same
// level always starts the same way. A second fill reveals cells in the
// order the grid's generator solved them.

#include <cstdint>
#include <optional>

#include "board/board.h"

// The hint's green, also given to the cells revealed in solving order.
inline constexpr base::Color kCouleurConseil{0, 185, 0, 255};

// Cells to find on the whole board, the extra column and row included (their
// rank 0 keeps them out).
std::int32_t NombreDeCasesVides(const GameBoard& board);

// Cells to find left by the pre-fill of a level: 25, 30, 40, 45 for levels 0
// to 3; none for any other level, whose grids are played as delivered.
std::optional<std::int32_t> casesAGarderVidePourNiveau(std::int32_t level);

// Turns cells to find into givens (solution digit, rank 99, CouleurCaseFixe,
// digit shown) until at most casesAGarderVide are left. Each time the cell
// whose column and row still hold the most cells to find wins, weight
// (column count + 1) × (row count + 1); on equal weights the first in column
// by column order. Redraw marks are left alone: at loading the cell views are
// built afterwards.
void SimplifieGrille2(GameBoard& board, std::int32_t casesAGarderVide);

// The pre-fill of a freshly opened grid at the given level.
void SimplifieLaGrille(GameBoard& board, std::int32_t level);

// The cell to find of lowest rank, scanning column by column; of two cells
// of equal rank the later one. A rank with no place among the board's cells
// (negative, or at or past their count: a damaged file) numbers no cell to
// find and is passed over. Both the hint and the solving-order fill reveal
// cells in this order.
std::optional<CoupleCase> caseARemplirDePlusPetitRang(const GameBoard& board);

// Shows the cell's stored solution in the hint's green, its digit instead of
// its pencil marks, which stay stored, and marks it for redraw.
void revealSolution(CaseClass& cell);

// Reveals the cell to find of lowest rank as a green given and sets
// GridModified. Returns the number of cells to find before the fill, or −1
// when there was none.
std::int32_t CompleteLaGrille(GameBoard& board);

// Reveals cells in solving order until casesRestantes are left; always at
// least one while any cell to find exists.
void SimplifieGrille(GameBoard& board, std::int32_t casesRestantes);
