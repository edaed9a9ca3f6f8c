#include "playmodel/hint.h"

#include <vector>

#include "rules/board_facts.h"

std::optional<CoupleCase> hintTarget(const GameBoard& board) {
  const std::int32_t w = boardExtentX(board), h = boardExtentY(board);
  // One slot per rank; a rank at or past the board's cell count has no slot.
  const std::int32_t slots = w * h;
  std::optional<CoupleCase> best;
  std::int32_t bestRank = slots;
  for (std::int32_t x = 0; x < w; ++x)
    for (std::int32_t y = 0; y < h; ++y) {
      const CaseClass& cell = board.Board.at(x, y);
      if (cell.value != 0 || cell.rang == 0 || cell.rang == kRangDonne) continue;
      if (cell.rang < 0 || cell.rang >= slots) continue;
      // Later cells of the same rank replace earlier ones.
      if (cell.rang <= bestRank) {
        bestRank = cell.rang;
        best = CoupleCase{x, y};
      }
    }
  return best;
}

PlayEffects writeHint(PlayModel& model, CoupleCase target) {
  PlayEffects effects;
  if (!model.Board.contains(target.x, target.y)) return effects;
  CaseClass& cell = model.Board[target];
  cell.value = cell.solution;
  cell.couleur = kCouleurConseil;
  cell.modified = true;
  cell.affichage = 0;
  effects.redraw.push_back(target);
  return effects;
}
