#pragma once
// Catalogue grids as the game's grid records, and the folder of grid files the game ships.

#include <string>
#include <vector>

#include "board/binary_grid.h"
#include "gridgen/pack.h"

namespace gridgen {

// Givens placed (rank 99), the cells to find empty with their solving ranks, the solution, the
// level; 9 x 9 arrays.
BinaryGrid gridRecord(const CatalogueEntry& entry);

// The tutorial grid holds no given: the tutorial empties the board, givens included, and a
// given can never be entered again, so every cell is one to find. Its ranks put the tutorial's
// own cells first, then the puzzle's clues, then the puzzle's solving order, so that hints
// after the tutorial rebuild the puzzle and then follow its deductions.
BinaryGrid tutorialRecord(const CatalogueEntry& entry);

// The grid file's name as the game asks for it: "001-02-00042.grid", "00-99999.grid".
std::string gridFileNameOf(const CatalogueEntry& entry);

// Writes every grid file of the pack into the folder (each atomically), after checking each
// record with the delivery check; stops at the first problem and says what it is.
bool writeGridFiles(const Pack& pack, const std::string& folder, std::string& error);

}  // namespace gridgen
