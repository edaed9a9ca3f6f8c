#pragma once
// Exact solver: counts the solutions of a puzzle up to a limit. It keeps, for every digit, the
// cells of each band (three rows) where the digit may still go as a 27-bit mask; inside a band a
// digit fills one cell per row and per box, so the boxes it may use form a 3 x 3 permutation,
// which a table lookup enforces. Singles of cells and of columns are found with bit counting;
// what is left is branched on, two-candidate cells first.

#include <array>
#include <cstdint>

#include "gridgen/grid.h"

namespace gridgen {

using CandidateMasks = std::array<std::uint16_t, kCellCount>;

// Number of solutions of the puzzle, counting stops at `limit` (at least 1). The first solution
// found goes to `solution` when it is given and one exists.
int countSolutions(const Digits& puzzle, int limit = 2, Digits* solution = nullptr);

// The same from a candidate mask per cell (bit d - 1 for digit d; one bit for a placed digit).
int countSolutions(const CandidateMasks& candidates, int limit, Digits* solution = nullptr);

// Solution when there is exactly one.
bool uniqueSolution(const Digits& puzzle, Digits* solution = nullptr);

}  // namespace gridgen
