// The hint's choice and write, and the board-wide commands: the two pencil
// mark clearings as one undo step, reset and clear.

#include <gtest/gtest.h>

#include "play_model_fixture.h"
#include "playmodel/board_commands.h"
#include "playmodel/hint.h"
#include "playmodel/undo.h"

using namespace testing_support;

namespace {

// Every cell to find gets rank 50, but for the ones a case names.
PlayModel rankedModel(std::initializer_list<std::pair<CoupleCase, std::int32_t>> ranks) {
  PlayModel m = playModel();
  for (std::int32_t x = 0; x < 9; ++x)
    for (std::int32_t y = 0; y < 9; ++y)
      if (m.Board.at(x, y).rang != kRangDonne) m.Board.at(x, y).rang = 50;
  // Must follow the loop, which would otherwise put these ranks back to 50. It does not skip
  // givens, so a case should name cells to find only.
  for (auto [at, rank] : ranks) m.Board[at].rang = rank;
  return m;
}

TEST(Hint, PicksTheEmptyCellOfLowestRank) {
  // Both ties go to the cell met last when columns, then rows, are scanned upwards: (6, 0) beats
  // (1, 7), and (6, 5) beats (6, 2). Rank 100 exceeds the 81 cells and is never chosen, even when
  // it is the only empty cell left.
  const struct {
    const char* what;
    std::initializer_list<std::pair<CoupleCase, std::int32_t>> ranks;
    std::initializer_list<CoupleCase> filled;
    // Needed for ranks above 50, which would otherwise lose to the unnamed cells.
    bool onlyNamedLeft;  // the other cells to find are filled
    std::optional<CoupleCase> expected;
  } cases[] = {
      {"ranks 12, 5 and 30: the 5", {{{2, 2}, 12}, {{4, 6}, 5}, {{8, 8}, 30}}, {}, false, CoupleCase{4, 6}},
      {"the lowest is filled: the next one", {{{2, 2}, 12}, {{4, 6}, 5}}, {{4, 6}}, false, CoupleCase{2, 2}},
      {"a tie: the later column wins", {{{1, 7}, 3}, {{6, 0}, 3}}, {}, false, CoupleCase{6, 0}},
      {"a tie in one column: the lower row wins", {{{6, 2}, 3}, {{6, 5}, 3}}, {}, false, CoupleCase{6, 5}},
      {"a rank past the board's cells is passed over", {{{3, 3}, 100}, {{7, 1}, 60}}, {}, true, CoupleCase{7, 1}},
      {"only a rank past the board's cells: none", {{{3, 3}, 100}}, {}, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayModel m = rankedModel(c.ranks);
    // Any digit but 0 will do, since a cell counts as empty by its value and not by whether it is
    // right.
    for (CoupleCase f : c.filled) m.Board[f].value = 4;
    // Unnamed cells are recognised by their rank of 50, so a case that uses this flag must not
    // name a cell with rank 50.
    if (c.onlyNamedLeft)
      for (std::int32_t x = 0; x < 9; ++x)
        for (std::int32_t y = 0; y < 9; ++y)
          if (m.Board.at(x, y).rang == 50) m.Board.at(x, y).value = 1;
    EXPECT_EQ(caseARemplirDePlusPetitRang(m), c.expected);
  }
}

TEST(Hint, AFullBoardHasNoCellToHint) {
  PlayModel m = playModel();
  for (std::int32_t x = 0; x < 9; ++x)
    for (std::int32_t y = 0; y < 9; ++y) m.Board.at(x, y).value = m.Board.at(x, y).solution;
  EXPECT_EQ(caseARemplirDePlusPetitRang(m), std::nullopt);
  EXPECT_EQ(caseARemplirDePlusPetitRang(PlayModel{}), std::nullopt);  // never loaded
}

TEST(Hint, WritesTheSolutionInGreenAndKeepsThePencilMarks) {
  PlayModel m = playModel();
  CaseClass& cell = m.Board[kCellB];
  cell.suppositions = 0x15;
  PlayEffects effects = writeHint(m, kCellB, kCellB);
  EXPECT_EQ(cell.value, cell.solution);
  EXPECT_EQ(cell.couleur, kCouleurConseil);
  // 0 goes with a shown digit; an emptied cell has 1, as the reset test checks.
  EXPECT_EQ(cell.affichage, 0);
  EXPECT_EQ(cell.suppositions, 0x15u);
  // The hinted cell does not become a given.
  EXPECT_NE(cell.rang, kRangDonne);
  EXPECT_EQ(effects.redraw, (std::vector<CoupleCase>{kCellB}));
  // The hint never judges the board: a last cell filled by it is found by the next check.
  EXPECT_FALSE(effects.judge);
  EXPECT_TRUE(effects.captions);  // the first step of an empty history
}

TEST(Hint, RecordsItsOwnStepSoOneUndoEmptiesTheCellAgain) {
  PlayModel m = playModel();
  // A step already in the history keeps the hint from being the first one, which is why no caption
  // refresh is expected below.
  m.UndoList.push_back({{0, 0, 0, 0}});
  // A reference into the board, so the checks after the undo read the restored cell.
  CaseClass& cell = m.Board[kCellB];
  cell.suppositions = 0x15;
  PlayEffects effects = writeHint(m, kCellB, kCellB);
  ASSERT_EQ(m.UndoList.size(), 2u);
  // The snapshot holds x, y, the marks and the value from before the write, so its last number is
  // 0 and not the solution.
  EXPECT_EQ(m.UndoList.back(), (UndoStep{{kCellB.x, kCellB.y, 0x15u, 0}}));
  EXPECT_FALSE(effects.captions);
  CoupleCase selected = kCellB;
  undoLastStep(m, selected, false);
  EXPECT_EQ(cell.value, 0);
  EXPECT_EQ(cell.suppositions, 0x15u);
  // Off the board: no step, no change.
  EXPECT_EQ(writeHint(m, {9, 12}, kCellB), PlayEffects{});
  // One seeded step, plus the hint, less the undo, leaves 1; the write off the board added none.
  EXPECT_EQ(m.UndoList.size(), 1u);
}

TEST(PencilMarkClearing, EachIsOneUndoStepAndOneUndoBringsEveryMarkBack) {
  PlayModel m = playModel();
  // Listed by column, then row, so that (8, 8) is the last cell recorded and the one the undo
  // selects.
  const CoupleCase marked[] = {{1, 0}, {3, 2}, {4, 4}, {8, 1}, {8, 8}};
  for (CoupleCase c : marked) m.Board[c].suppositions = 0x0F;
  m.Board[{3, 2}].suppositionsRED = 0x02;
  PlayEffects effects = clearPencilMarks(m);
  ASSERT_EQ(m.UndoList.size(), 1u);
  // One step with five snapshots, one for each cell that changed, and not five steps.
  EXPECT_EQ(m.UndoList.back().size(), 5u);
  EXPECT_EQ(effects.redraw.size(), 5u);
  for (CoupleCase c : marked) {
    EXPECT_EQ(m.Board[c].suppositions, 0u);
    EXPECT_EQ(m.Board[c].suppositionsRED, 0u);
  }
  CoupleCase selected = kCellA;
  undoLastStep(m, selected, false);
  for (CoupleCase c : marked) EXPECT_EQ(m.Board[c].suppositions, 0x0Fu);
  EXPECT_EQ(selected, (CoupleCase{8, 8}));  // the last snapshot's cell
}

// An empty step in the history would cost the player an undo that changes nothing.
TEST(PencilMarkClearing, NothingToClearRecordsNothing) {
  PlayModel m = playModel();
  EXPECT_TRUE(clearPencilMarks(m).redraw.empty());
  EXPECT_TRUE(removeRedPencilMarks(m).redraw.empty());
  EXPECT_TRUE(m.UndoList.empty());
}

TEST(PencilMarkClearing, TheRedMarksGoAndTheOthersStay) {
  PlayModel m = playModel();
  // Marks 2, 6 and 9 with a 6 placed in the column: 2 and 9 stay.
  CaseClass& cell = m.Board[kCellB];
  // 0x1A2 has bits 1, 5, 7 and 8 set: digits 2, 6, 8 and 9. Taking out 0x020, the 6, leaves 0x182,
  // which is 2, 8 and 9.
  cell.suppositions = 0x1A2;
  cell.suppositionsRED = 0x020;
  // A red mask on a cell without pencil marks still counts as a change.
  m.Board[kCellA].suppositionsRED = 0x001;
  removeRedPencilMarks(m);
  EXPECT_EQ(cell.suppositions, 0x182u);
  EXPECT_EQ(cell.suppositionsRED, 0u);
  EXPECT_EQ(m.Board[kCellA].suppositionsRED, 0u);
  ASSERT_EQ(m.UndoList.size(), 1u);
  // Two snapshots in the step: kCellB, which lost a mark, and kCellA, which lost only its red
  // mask.
  EXPECT_EQ(m.UndoList.back().size(), 2u);
}

TEST(ResetAndClear, ResetLeavesOnlyTheGivensAndClearEmptiesEveryPlayableCell) {
  PlayModel m = playModel();
  CaseClass& typed = m.Board[kCellA];
  typed.value = 7;
  typed.affichage = 0;
  typed.erreur = true;
  typed.couleur = kCouleurConseil;
  m.Board[kCellB].suppositions = 0x3;
  m.Board[kCellB].suppositionsRED = 0x1;
  m.Board[kGivenCell].erreur = true;
  m.UndoList.push_back({{1, 0, 0, 0}});
  PlayEffects effects = resetGrid(m);
  // Reset redraws the 9 by 9 grid, 81 cells, while clear below covers the whole 10 by 10 storage,
  // 100 cells.
  EXPECT_EQ(effects.redraw.size(), 81u);
  EXPECT_EQ(typed.value, 0);
  EXPECT_EQ(typed.affichage, 1);
  EXPECT_FALSE(typed.erreur);
  EXPECT_EQ(typed.couleur, m.CouleurNormale);
  EXPECT_EQ(m.Board[kCellB].suppositions, 0u);
  EXPECT_EQ(m.Board[kCellB].suppositionsRED, 0u);
  EXPECT_EQ(m.Board[kGivenCell].value, 1);
  EXPECT_EQ(m.Board[kGivenCell].affichage, 0);
  EXPECT_EQ(m.Board[kGivenCell].couleur, m.CouleurCaseFixe);
  EXPECT_FALSE(m.Board[kGivenCell].erreur);
  EXPECT_EQ(m.UndoList.size(), 1u);  // the history is the caller's

  m.Board[kCellB].suppositions = 0x3;
  m.Board[kCellB].suppositionsRED = 0x2;
  // Set again because the reset has just lowered it; the check below then shows that clear leaves
  // the flag alone.
  m.Board[kGivenCell].erreur = true;
  effects = clearGrid(m);
  EXPECT_EQ(effects.redraw.size(), 100u);
  EXPECT_EQ(m.Board[kGivenCell].value, 0);  // givens too
  // Clear takes the digit but not the rank, so an emptied given still counts as a given. It also
  // leaves the error flag and the red mask, both of which reset wipes.
  EXPECT_EQ(m.Board[kGivenCell].rang, kRangDonne);
  EXPECT_TRUE(m.Board[kGivenCell].erreur);
  EXPECT_EQ(m.Board[kCellB].suppositions, 0u);
  EXPECT_EQ(m.Board[kCellB].suppositionsRED, 0x2u);
  EXPECT_EQ(m.Board[kCellB].affichage, 1);
  // The far corner, outside the grid proper, is marked as modified too.
  EXPECT_TRUE(m.Board.at(9, 9).modified);
}

}  // namespace
