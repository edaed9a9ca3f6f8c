#pragma once
// The cells that share a row, a column or a block with a cell, and the digits
// those cells still allow it. The help zone shows the candidates and the
// blocking highlights colour the connected cells; neither changes a cell.

#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"

// Appends the connected cells of (posX, posY) without clearing the list: the
// row left to right, then the column top to bottom, then the four block cells
// outside that row and column, column by column. 20 cells on a 9 × 9 grid,
// never the cell itself nor a cell of the extra column and row. A position
// outside the grid proper has no row, column or block to share: nothing is
// appended.
void EnumereLesCasesConnectees(const GameBoard& board, std::int32_t posX, std::int32_t posY,
                               std::vector<CoupleCase>& ListeDesCasesConnectees);

// Candidate mask of a cell: 0 for a cell that is not playable (or off the
// board); only its own digit when it holds one; otherwise every digit that no
// connected cell holds. Pencil marks and the stored solution play no part, so
// a wrong digit elsewhere still rules its digit out.
std::uint32_t ListPossibilities(const GameBoard& board, std::int32_t xCase, std::int32_t yCase);

// The help zone's text for a mask: the nine digits in order, candidates in
// bright green, the others in greyish blue. MainScene's DisplayPossibilities
// hands it to the HelpPanel of "PanelHelp" (ChangeStrings, then DisplayHClues).
std::string possibilitiesText(std::uint32_t mask);
