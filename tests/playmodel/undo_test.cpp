// The undo history: one-cell pushes and their bound, grouped steps, and undo
// writing a step back.

#include <gtest/gtest.h>

#include "play_model_fixture.h"
#include "playmodel/undo.h"

using namespace testing_support;

namespace {

// Cells are put into known states here, recorded through UndoAdd or a grouped step, and written
// back with undoLastStep. A push snapshots the cell as it stands, so it has to come before the
// change it is meant to undo. Grouped steps collect in undosList between Init and End, then enter
// UndoList as one step. Undo takes the newest step, restores its cells and moves the selection
// along them unless the cursor is locked. The helper keeps affichage in line with the value: 1 for
// no digit, 0 for a digit.
void setCell(PlayModel& m, CoupleCase at, std::int32_t value, std::uint32_t marks) {
  CaseClass& cell = m.Board[at];
  cell.value = value;
  cell.suppositions = marks;
  cell.affichage = value == 0 ? 1 : 0;
}

TEST(UndoHistory, OneCellPushesKeepTheBoundAndShowTheCaptionsOnTheFirstStep) {
  const struct {
    const char* what;
    std::size_t stepsBefore;
    bool captions;
    std::size_t stepsAfter;
    bool oldestDropped;
  } cases[] = {
      {"an empty history", 0, true, 1, false},
      {"a history with a step", 1, false, 2, false},
      {"a history one short of the bound", 99, false, 100, false},
      {"a full history", 100, false, 100, true},
      {"past the bound after grouped pushes, one step goes", 105, false, 105, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayModel m = playModel();
    // Each filler step carries its own index as value, so the front of the list tells whether the
    // oldest was dropped: 0 if it is still there, 1 if it went.
    for (std::size_t i = 0; i < c.stepsBefore; ++i) m.UndoList.push_back({{0, 0, 0, static_cast<std::int32_t>(i)}});
    setCell(m, kCellA, 7, 0x41);
    PlayEffects effects = UndoAdd(m, kCellA);
    EXPECT_EQ(effects.captions, c.captions);
    EXPECT_TRUE(effects.redraw.empty());
    // The bound is 100 and a push drops one step at most: 99 grows to 100, 100 stays at 100, and
    // 105 stays at 105 instead of being cut down to the bound.
    EXPECT_EQ(m.UndoList.size(), c.stepsAfter);
    EXPECT_EQ(m.UndoList.back(), (UndoStep{{kCellA.x, kCellA.y, 0x41, 7}}));
    // With an empty history the front is the new step itself, whose value is 7, so there is no
    // oldest step to look at.
    if (c.stepsBefore > 0) {
      EXPECT_EQ(m.UndoList.front().front().valeur, c.oldestDropped ? 1 : 0);
    }
  }
}

TEST(UndoHistory, APushOffTheBoardRecordsNothing) {
  PlayModel m = playModel();
  EXPECT_EQ(UndoAdd(m, {10, 0}), PlayEffects{});
  UndoAddSeveralAdd(m, {0, -1});
  EXPECT_TRUE(m.UndoList.empty());
  EXPECT_TRUE(m.undosList.empty());
}

TEST(UndoHistory, AGroupedStepIsOneStepWithNoBound) {
  PlayModel m = playModel();
  for (int i = 0; i < 100; ++i) m.UndoList.push_back({{0, 0, 0, 0}});
  m.undosList.push_back({8, 8, 1, 1});  // left over from an earlier group
  // Has to discard the leftover snapshot above; otherwise this group would also restore cell (8,
  // 8) when undone.
  UndoAddSeveralInit(m);
  setCell(m, kCellA, 0, 0x3);
  setCell(m, kCellB, 0, 0x180);
  UndoAddSeveralAdd(m, kCellA);
  UndoAddSeveralAdd(m, kCellB);
  UndoAddSeveralEnd(m);
  // One step for two cells, and the full history of 100 grows to 101, since ending a group drops
  // nothing.
  EXPECT_EQ(m.UndoList.size(), 101u);
  EXPECT_EQ(m.UndoList.back(), (UndoStep{{kCellA.x, kCellA.y, 0x3, 0}, {kCellB.x, kCellB.y, 0x180, 0}}));
  EXPECT_TRUE(m.undosList.empty());
}

TEST(UndoHistory, UndoWritesTheNewestStepBack) {
  const CoupleCase start{3, 3};
  const struct {
    const char* what;
    UndoStep step;
    bool locked;
    CoupleCase selectedAfter;
    // Each snapshot redraws the cell the selection leaves and then the one it enters. Two
    // snapshots from start give start, A, then A, B. With the cursor locked the selection stays
    // put, so start is listed once.
    std::vector<CoupleCase> redraw;
  } cases[] = {
      {"a digit entered over pencil marks", {{kCellA.x, kCellA.y, 0x12, 0}}, false, kCellA, {start, kCellA}},
      {"a digit replaced", {{kCellA.x, kCellA.y, 0, 6}}, false, kCellA, {start, kCellA}},
      {"a grouped clean ends on its last cell",
       {{kCellA.x, kCellA.y, 0x12, 0}, {kCellB.x, kCellB.y, 0x1FF, 0}},
       false,
       kCellB,
       {start, kCellA, kCellA, kCellB}},
      {"a snapshot off the board is passed over",
       {{12, 0, 0x1, 0}, {kCellA.x, kCellA.y, 0x12, 0}},
       false,
       kCellA,
       {start, kCellA}},
      {"with the cursor locked the selected cell takes the snapshot",
       {{kCellA.x, kCellA.y, 0x12, 0}},
       true,
       start,
       {start}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayModel m = playModel();
    setCell(m, kCellA, 5, 0x12);
    setCell(m, kCellB, 0, 0);
    // Red beforehand, so the normal colour expected below can only come from the undo.
    for (CoupleCase at : {kCellA, kCellB, start}) m.Board[at].couleur = kCouleurErreur;
    // An older step that has to survive: one call takes back one step, however many cells it
    // covers.
    m.UndoList.push_back({{7, 7, 0, 0}});
    m.UndoList.push_back(c.step);
    CoupleCase selected = start;

    PlayEffects effects = undoLastStep(m, selected, c.locked);

    EXPECT_EQ(selected, c.selectedAfter);
    EXPECT_EQ(effects.redraw, c.redraw);
    EXPECT_TRUE(effects.judge);
    EXPECT_FALSE(effects.captions);
    ASSERT_EQ(m.UndoList.size(), 1u);  // only the newest step goes
    for (const UndoClass& u : c.step) {
      // With the cursor locked the snapshot's own position is ignored and its contents go to the
      // selected cell.
      CoupleCase at = c.locked ? start : CoupleCase{u.posX, u.posY};
      if (!m.Board.contains(at.x, at.y)) continue;
      const CaseClass& cell = m.Board[at];
      EXPECT_EQ(cell.value, u.valeur);
      EXPECT_EQ(cell.suppositions, u.suppositions);
      EXPECT_EQ(cell.affichage, u.valeur == 0 ? 1 : 0);
      EXPECT_EQ(cell.couleur, kCouleurNormale);  // from the rank again
    }
  }
}

TEST(UndoHistory, AGivenTakesItsGreyBackAndAnEmptyHistoryStillJudges) {
  PlayModel m = playModel();
  m.Board[kGivenCell].couleur = kCouleurErreur;
  m.UndoList.push_back({{kGivenCell.x, kGivenCell.y, 0, 1}});
  CoupleCase selected = kCellA;
  undoLastStep(m, selected, false);
  EXPECT_EQ(m.Board[kGivenCell].couleur, kCouleurCaseFixe);

  // The history is empty now: nothing is redrawn and the selection stays on the given, where the
  // first undo moved it, but judging is still asked for.
  PlayEffects effects = undoLastStep(m, selected, false);
  EXPECT_TRUE(effects.judge);
  EXPECT_TRUE(effects.redraw.empty());
  EXPECT_EQ(selected, kGivenCell);
}

}  // namespace
