#pragma once
// The hint: no reasoning at play time. Every grid file ranks the cells to
// find in the order its generator solved them, and the hint reveals the
// empty one of lowest rank, its stored solution drawn in a colour of its own.

#include <optional>

#include "playmodel/play_model.h"

// The hinted digit's colour; the digit keeps it until the cell changes.
inline constexpr base::Color kCouleurConseil{0, 185, 0, 255};

// The empty cell to find with the lowest solving rank: neither outside the
// puzzle (rank 0) nor a given (rank 99). Two empty cells of one rank: the
// later one in column order (greater x, then greater y) wins. A rank beyond
// the board's cell count numbers no cell to find (a damaged file) and is
// passed over. nullopt when no cell is left to find.
std::optional<CoupleCase> hintTarget(const GameBoard& board);

// Writes the stored solution of `target` in the hint colour and shows the
// digit instead of the pencil marks, which stay stored. The rank is kept, so
// the cell then behaves as a digit the player typed. The undo step is the
// caller's, taken before.
PlayEffects writeHint(PlayModel& model, CoupleCase target);
