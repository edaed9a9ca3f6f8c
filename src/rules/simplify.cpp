#include "rules/simplify.h"

#include <vector>

#include "rules/board_facts.h"

std::int32_t NombreDeCasesVides(const GameBoard& board) {
  std::int32_t count = 0;
  for (std::int32_t x = 0; x < boardExtentX(board); ++x)
    for (std::int32_t y = 0; y < boardExtentY(board); ++y)
      if (isCaseARemplir(board.Board.at(x, y))) ++count;
  return count;
}

std::optional<std::int32_t> casesAGarderVidePourNiveau(std::int32_t level) {
  switch (level) {
    case 0: return 25;
    case 1: return 30;
    case 2: return 40;
    case 3: return 45;
    default: return std::nullopt;
  }
}

void SimplifieGrille2(GameBoard& board, std::int32_t casesAGarderVide) {
  const std::int32_t ex = boardExtentX(board);
  const std::int32_t ey = boardExtentY(board);
  std::int32_t n = NombreDeCasesVides(board);
  std::vector<std::int32_t> colCount(static_cast<std::size_t>(ex), 0);
  std::vector<std::int32_t> rowCount(static_cast<std::size_t>(ey), 0);
  for (std::int32_t x = 0; x < ex; ++x)
    for (std::int32_t y = 0; y < ey; ++y)
      if (isCaseARemplir(board.Board.at(x, y))) {
        ++colCount[static_cast<std::size_t>(x)];
        ++rowCount[static_cast<std::size_t>(y)];
      }
  while (n > casesAGarderVide) {
    std::optional<CoupleCase> best;
    std::int64_t bestWeight = 0;
    for (std::int32_t x = 0; x < ex; ++x)
      for (std::int32_t y = 0; y < ey; ++y) {
        if (!isCaseARemplir(board.Board.at(x, y))) continue;
        const std::int64_t weight = std::int64_t{colCount[static_cast<std::size_t>(x)] + 1} *
                                    std::int64_t{rowCount[static_cast<std::size_t>(y)] + 1};
        if (!best || weight > bestWeight) {
          best = CoupleCase{x, y};
          bestWeight = weight;
        }
      }
    // A target below zero would otherwise be chased past the last cell.
    if (!best) return;
    CaseClass& cell = board.Board[*best];
    cell.value = cell.solution;
    cell.rang = kRangDonne;
    cell.couleur = board.colourForRank(cell);
    cell.affichage = 0;
    --colCount[static_cast<std::size_t>(best->x)];
    --rowCount[static_cast<std::size_t>(best->y)];
    --n;
  }
}

void SimplifieLaGrille(GameBoard& board, std::int32_t level) {
  if (auto keep = casesAGarderVidePourNiveau(level)) SimplifieGrille2(board, *keep);
}

std::optional<CoupleCase> caseARemplirDePlusPetitRang(const GameBoard& board) {
  const std::int32_t w = boardExtentX(board), h = boardExtentY(board);
  // Ranks index a table of one slot per cell of the board: a damaged rank,
  // negative or at the board's cell count or past it, has no slot and is
  // passed over.
  const std::int32_t slots = w * h;
  std::optional<CoupleCase> best;
  std::int32_t bestRang = slots;
  for (std::int32_t x = 0; x < w; ++x)
    for (std::int32_t y = 0; y < h; ++y) {
      const CaseClass& cell = board.Board.at(x, y);
      if (!isCaseARemplir(cell) || cell.rang < 0 || cell.rang >= slots) continue;
      // Later cells of the same rank replace earlier ones.
      if (cell.rang <= bestRang) {
        best = CoupleCase{x, y};
        bestRang = cell.rang;
      }
    }
  return best;
}

void revealSolution(CaseClass& cell) {
  cell.value = cell.solution;
  cell.couleur = kCouleurConseil;
  cell.modified = true;
  cell.affichage = 0;
}

std::int32_t CompleteLaGrille(GameBoard& board) {
  const std::optional<CoupleCase> target = caseARemplirDePlusPetitRang(board);
  if (!target) return -1;
  const std::int32_t count = NombreDeCasesVides(board);
  CaseClass& cell = board.Board[*target];
  revealSolution(cell);
  cell.rang = kRangDonne;
  board.GridModified = true;
  return count;
}

void SimplifieGrille(GameBoard& board, std::int32_t casesRestantes) {
  // −1 (nothing left to fill) ends the loop too: with a target below −2 it
  // would still compare greater and never stop.
  const std::int64_t stopAt = std::int64_t{casesRestantes} + 1;
  for (;;) {
    const std::int32_t before = CompleteLaGrille(board);
    if (before < 0 || before <= stopAt) return;
  }
}
