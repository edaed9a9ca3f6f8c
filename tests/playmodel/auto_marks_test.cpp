// The pencil marks the game writes with the AutoMarks option: the fill of
// every cell's candidates and the marks a placed digit clears, each one undo
// step that undo takes back whole.

#include <gtest/gtest.h>

#include <functional>

#include "play_model_fixture.h"
#include "playmodel/auto_marks.h"
#include "playmodel/undo.h"

using namespace testing_support;

namespace {

// Digit 1 is the lowest bit and digit 9 is 0x100, so nine digits fill 0x1FF. The digit must be at
// least 1: a 0 would shift by -1, which is undefined.
std::uint32_t bit(std::int32_t digit) { return 1u << (digit - 1); }

// The digits no cell of the row, the column or the block holds, worked out
// here cell by cell.
std::uint32_t candidatesOf(const PlayModel& m, CoupleCase at) {
  // Collects the digits seen as a mask and returns what is left of the nine. Integer division by 3
  // finds the block: for (4, 4) both give 1, which takes in columns and rows 3 to 5.
  std::uint32_t taken = 0;
  for (std::int32_t x = 0; x < 9; ++x)
    for (std::int32_t y = 0; y < 9; ++y) {
      // The cell's own digit does not count against it.
      if (CoupleCase{x, y} == at) continue;
      const bool shares = x == at.x || y == at.y || (x / 3 == at.x / 3 && y / 3 == at.y / 3);
      const std::int32_t v = m.Board.at(x, y).value;
      // The range check also keeps bit() from being called with the 0 of an empty cell.
      if (shares && v >= 1 && v <= 9) taken |= bit(v);
    }
  return 0x1FF & ~taken;
}

// Sets the cell directly, without an undo step, so a test's history holds just what it pushes or
// what the code under test records. marksUnder are pencil marks that stay stored beneath the
// digit.
void place(PlayModel& m, CoupleCase at, std::int32_t digit, std::uint32_t marksUnder = 0) {
  CaseClass& cell = m.Board[at];
  cell.value = digit;
  cell.suppositions = marksUnder;
  cell.affichage = 0;
  cell.couleur = kCouleurNormale;
}

// Replaces the cell's marks and switches it to showing them. The value is not touched, so this is
// meant for a cell without a digit.
void pencil(PlayModel& m, CoupleCase at, std::uint32_t marks) {
  m.Board[at].suppositions = marks;
  m.Board[at].affichage = 1;
}

// What the tests compare of a cell before and after. The colour is not part of it, so a change of
// couleur goes unseen by these comparisons.
struct CellState {
  std::int32_t value;
  std::uint32_t suppositions;
  std::int32_t affichage;
  friend bool operator==(const CellState&, const CellState&) = default;
};

// Walks the whole 10 x 10 array, beyond the 9 x 9 cells in play, so a stray write to the spare row
// or column shows up as well. The cell (x, y) lands at index x * 10 + y, which the fill test
// relies on.
std::vector<CellState> cellsOf(const PlayModel& m) {
  std::vector<CellState> out;
  for (std::int32_t x = 0; x < 10; ++x)
    for (std::int32_t y = 0; y < 10; ++y) {
      const CaseClass& c = m.Board.at(x, y);
      out.push_back({c.value, c.suppositions, c.affichage});
    }
  return out;
}

// A board part played: digits placed (one a wrong one) and marks pencilled,
// one of them a digit the cell's row holds.
PlayModel playedModel() {
  PlayModel m = playModel();  // a given 1 at (0, 0)
  place(m, {4, 4}, 5, bit(2) | bit(7));
  place(m, {8, 0}, 9);
  place(m, {2, 6}, 3);
  pencil(m, {1, 0}, bit(1) | bit(4));  // the given 1 shares its row
  // All nine marks, although the 3 placed at (2, 6) shares this row, so the fill has to take marks
  // away here and not just add them.
  pencil(m, {6, 6}, 0x1FF);
  return m;
}

TEST(AutoMarks, TheFillPencilsEveryEmptyCellsCandidatesAsOneStep) {
  PlayModel m = playedModel();
  const CoupleCase already{7, 7};
  // Already holds exactly what the fill would write, so it must appear neither in the redraw list
  // nor in the undo step.
  pencil(m, already, candidatesOf(m, already));
  // An older step, there to show that the fill adds one step after it and that undo leaves it in
  // place.
  m.UndoList.push_back({{3, 3, 0, 0}});
  // Taken after the whole set-up, since it serves both as the record of what changed and as the
  // state undo must restore.
  const std::vector<CellState> before = cellsOf(m);

  PlayEffects effects = fillCandidateMarks(m);

  std::vector<CoupleCase> changed;
  for (std::int32_t x = 0; x < 9; ++x)
    for (std::int32_t y = 0; y < 9; ++y) {
      const CaseClass& cell = m.Board.at(x, y);
      const CellState was = before[static_cast<std::size_t>(x * 10 + y)];
      SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y));
      if (was.value != 0) {
        // Digits and givens keep what they had, marks under a digit too.
        EXPECT_EQ((CellState{cell.value, cell.suppositions, cell.affichage}), was);
        continue;
      }
      EXPECT_EQ(cell.suppositions, candidatesOf(m, {x, y}));
      EXPECT_EQ(cell.affichage, 1);
      // A cell counts as changed by its marks. The loops run through x outside and y inside, which
      // gives the list the column by column order expected of the redraw list and the step.
      if (was.suppositions != cell.suppositions) changed.push_back({x, y});
    }
  ASSERT_EQ(changed.size(), 81u - 4u - 1u);  // all but the four digits and the cell pencilled already
  EXPECT_EQ(m.Board.at(1, 0).suppositions & bit(1), 0u);
  EXPECT_EQ(effects.redraw, changed);
  EXPECT_TRUE(effects.judge);
  // The history already had a step, so there is no first step to announce; the next test sees the
  // other case.
  EXPECT_FALSE(effects.captions);

  // One step: each changed cell as it was, column by column.
  ASSERT_EQ(m.UndoList.size(), 2u);
  const UndoStep& step = m.UndoList.back();
  ASSERT_EQ(step.size(), changed.size());
  for (std::size_t i = 0; i < step.size(); ++i) {
    EXPECT_EQ((CoupleCase{step[i].posX, step[i].posY}), changed[i]);
    // The step holds the marks from before the fill, not the new ones; undo has nothing else to
    // restore them from.
    EXPECT_EQ(step[i].suppositions, before[static_cast<std::size_t>(changed[i].x * 10 + changed[i].y)].suppositions);
    EXPECT_EQ(step[i].valeur, 0);
  }

  // A second fill finds nothing to change and records nothing.
  EXPECT_EQ(fillCandidateMarks(m), PlayEffects{});
  EXPECT_EQ(m.UndoList.size(), 2u);

  // Undo takes the whole fill back, and only the fill.
  CoupleCase selected{4, 4};
  // The selection is passed by reference and moved: it starts on (4, 4) and ends on the last cell
  // recorded in the step.
  undoLastStep(m, selected, false);
  EXPECT_EQ(cellsOf(m), before);
  EXPECT_EQ(m.UndoList.size(), 1u);
  EXPECT_EQ(selected, changed.back());
}

TEST(AutoMarks, TheFillIsTheFirstStepOfAFreshHistoryAndKeepsTheBound) {
  PlayModel fresh = playModel();
  // On an empty history the fill makes the first step, and this is when captions is set.
  EXPECT_TRUE(fillCandidateMarks(fresh).captions);
  EXPECT_EQ(fresh.UndoList.size(), 1u);

  PlayModel full = playModel();
  // Fills the history to its limit, numbering each step by its valeur, so that the front tells
  // which step was dropped: after one more, 0 is gone and 1 is the oldest.
  for (std::int32_t i = 0; i < full.undoListSize; ++i) full.UndoList.push_back({{0, 0, 0, i}});
  fillCandidateMarks(full);
  EXPECT_EQ(static_cast<std::int32_t>(full.UndoList.size()), full.undoListSize);
  EXPECT_EQ(full.UndoList.front().front().valeur, 1);  // the oldest went
  // All 81 cells but the given.
  EXPECT_EQ(full.UndoList.back().size(), 80u);

  // A board never loaded has nothing to fill.
  PlayModel none;
  EXPECT_EQ(fillCandidateMarks(none), PlayEffects{});
  EXPECT_TRUE(none.UndoList.empty());
}

TEST(AutoMarks, APlacedDigitClearsItsMarkFromTheCellsItBlocks) {
  const CoupleCase at{4, 4};
  // Each row prepares a board and then asks which cells would lose a mark if the digit went to
  // placedAt. The digit itself is not on the board when the question is asked.
  const struct {
    const char* what;
    std::function<void(PlayModel&)> setUp;
    CoupleCase placedAt;
    std::int32_t digit;
    std::vector<CoupleCase> cleared;
  } cases[] = {
      {"its row, its column and its block, in that order; a cell apart keeps it",
       [](PlayModel& m) {
         // The cells are pencilled in another order than the expected list, so the order has to
         // come from the search: (0, 4) by row, (4, 8) by column, (3, 3) by block. (7, 7) shares
         // none of them with (4, 4).
         for (CoupleCase c : {CoupleCase{3, 3}, CoupleCase{4, 8}, CoupleCase{0, 4}, CoupleCase{7, 7}})
           pencil(m, c, bit(6) | bit(2));
       },
       at,
       6,
       {{0, 4}, {4, 8}, {3, 3}}},
      {"a cell without that mark is left alone",
       [](PlayModel& m) {
         pencil(m, {4, 0}, bit(5));
       },
       at,
       6,
       {}},
      {"a mark kept under a digit goes too",
       [](PlayModel& m) {
         // In the block of (4, 4), with a 6 kept under its 8. A search that skipped filled cells
         // would miss it.
         place(m, {5, 5}, 8, bit(6));
       },
       at,
       6,
       {{5, 5}}},
      {"a duplicate clears nothing",
       [](PlayModel& m) {
         pencil(m, {0, 4}, bit(6));
         // This 6 stands in the same column as (4, 4), so a second one breaks the rules there, and
         // the mark at (0, 4) stays although it is in the row.
         place(m, {4, 0}, 6);
       },
       at,
       6,
       {}},
      {"a duplicate of a given clears nothing",
       [](PlayModel& m) {
         // The given 1 at (0, 0) is in the column of (0, 3), so the 1 asked about is a duplicate
         // even though no 1 was placed by hand.
         pencil(m, {0, 4}, bit(1));
       },
       CoupleCase{0, 3},
       1,
       {}},
      {"a given's marks are never touched",
       [](PlayModel& m) { m.Board[kGivenCell].suppositions = bit(7); },
       CoupleCase{4, 0},
       7,
       {}},
      {"a digit on a given clears nothing",
       [](PlayModel& m) {
         // In the given's row and holding the mark, so it would be listed if the given could take
         // the digit.
         pencil(m, {4, 0}, bit(7));
       },
       kGivenCell,
       7,
       {}},
      {"no digit: nothing",
       [](PlayModel& m) {
         pencil(m, {4, 0}, 0x1FF);
       },
       at,
       0,
       {}},
      {"past 9: nothing",
       [](PlayModel& m) {
         // Every mark is set, so a digit outside 1 to 9 that was turned into a bit or clamped to 9
         // would be likely to show.
         pencil(m, {4, 0}, 0x1FF);
       },
       at,
       10,
       {}},
      {"off the board: nothing",
       [](PlayModel& m) {
         pencil(m, {4, 0}, 0x1FF);
       },
       CoupleCase{12, 4},
       3,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayModel m = playModel();
    c.setUp(m);
    // Compared as a list, so the order counts as well as the cells.
    EXPECT_EQ(marksClearedBy(m, c.placedAt, c.digit), c.cleared);
  }
}

TEST(AutoMarks, TheDigitAndTheMarksItClearsAreOneStepThatUndoTakesBackWhole) {
  PlayModel m = playModel();
  // row shares y 4 with the digit's cell; block lies in the same block but in another row and
  // column; apart shares nothing with it and must keep its mark.
  const CoupleCase at{4, 4}, row{0, 4}, block{3, 5}, apart{8, 8};
  pencil(m, at, bit(3) | bit(6));
  pencil(m, row, bit(6) | bit(1));
  pencil(m, block, bit(6));
  pencil(m, apart, bit(6));
  m.UndoList.push_back({{7, 7, 0, 0}});
  const std::vector<CellState> before = cellsOf(m);

  // Does in one call what would otherwise be several steps: records the cells about to change,
  // clears the 6 from the two that see (4, 4), and enters the digit.
  PlayEffects effects = enterDigitClearingMarks(m, at, 6);

  EXPECT_EQ(m.Board[at].value, 6);
  EXPECT_EQ(m.Board[at].affichage, 0);
  EXPECT_EQ(m.Board[at].couleur, kCouleurNormale);
  EXPECT_EQ(m.Board[at].suppositions, bit(3) | bit(6));  // its own marks stay under it
  EXPECT_EQ(m.Board[row].suppositions, bit(1));
  // The 6 was its one mark, so the mask goes to 0.
  EXPECT_EQ(m.Board[block].suppositions, 0u);
  EXPECT_EQ(m.Board[apart].suppositions, bit(6));
  ASSERT_EQ(m.UndoList.size(), 2u);
  // The cleared cells come first and the digit's own cell last, each with its marks from before.
  // The order matters, because undo leaves the selection on the last cell of a step.
  EXPECT_EQ(m.UndoList.back(),
            (UndoStep{
                {row.x, row.y, bit(6) | bit(1), 0}, {block.x, block.y, bit(6), 0}, {at.x, at.y, bit(3) | bit(6), 0}}));
  EXPECT_EQ(effects.redraw, (std::vector<CoupleCase>{row, block, at}));
  EXPECT_TRUE(effects.judge);
  EXPECT_FALSE(effects.captions);

  // Undo: the marks come back and the selection ends on the digit's cell.
  CoupleCase selected = apart;
  undoLastStep(m, selected, false);
  EXPECT_EQ(cellsOf(m), before);
  EXPECT_EQ(selected, at);
  EXPECT_EQ(m.UndoList.size(), 1u);
}

TEST(AutoMarks, WithNoMarkToClearTheDigitIsTheKeypadsOwnStep) {
  const struct {
    const char* what;
    CoupleCase at;
    std::int32_t digit;
    std::function<void(PlayModel&)> setUp;
  } cases[] = {
      {"no cell holds the mark",
       {4, 4},
       6,
       [](PlayModel& m) {
         pencil(m, {8, 8}, bit(6));
       }},
      {"a duplicate",
       {4, 4},
       6,
       [](PlayModel& m) {
         place(m, {4, 0}, 6);
         pencil(m, {0, 4}, bit(6));
       }},
      {"a given refuses", kGivenCell, 6,
       [](PlayModel& m) {
         pencil(m, {4, 0}, bit(6));
       }},
      {"no digit",
       {4, 4},
       0,
       [](PlayModel& m) {
         pencil(m, {4, 0}, bit(6));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two equal boards get the same set-up; one takes the assisted entry, the other the plain one.
    // With no mark to clear, the effects, the cells and the history have to match, including where
    // the entry is refused.
    PlayModel withAssist = playModel(), without = playModel();
    c.setUp(withAssist);
    c.setUp(without);
    PlayEffects assisted = enterDigitClearingMarks(withAssist, c.at, c.digit);
    PlayEffects plain = placeDigit(without, c.at, c.digit, false);
    EXPECT_EQ(assisted, plain);
    EXPECT_EQ(cellsOf(withAssist), cellsOf(without));
    EXPECT_EQ(withAssist.UndoList, without.UndoList);
  }
  // placeDigit with the option on is the assisted entry.
  PlayModel m = playModel();
  pencil(m, {0, 4}, bit(6));
  placeDigit(m, {4, 4}, 6, true);
  EXPECT_EQ(m.Board.at(0, 4).suppositions, 0u);
}

TEST(UndoHistory, ASeveralCellStepKeepsTheBoundAndTheCaptionRule) {
  PlayModel fresh = playModel();
  // (12, 12) lies outside the board and is dropped without the rest of the step being lost.
  PlayEffects first = UndoAddCells(fresh, {kCellA, {12, 12}, kCellB});
  EXPECT_TRUE(first.captions);
  ASSERT_EQ(fresh.UndoList.size(), 1u);
  EXPECT_EQ(fresh.UndoList.back().size(), 2u);  // the place off the board is left out

  // With no valid cell left, no step is recorded. An empty step would use up a place in the
  // history and give an undo that changes nothing.
  EXPECT_EQ(UndoAddCells(fresh, {{-1, 0}}), PlayEffects{});
  EXPECT_EQ(UndoAddCells(fresh, {}), PlayEffects{});
  EXPECT_EQ(fresh.UndoList.size(), 1u);

  PlayModel full = playModel();
  for (std::int32_t i = 0; i < full.undoListSize; ++i) full.UndoList.push_back({{0, 0, 0, i}});
  // Two cells still make one step, so exactly one old step goes, the one numbered 0, and captions
  // stays false because the history was not empty.
  EXPECT_FALSE(UndoAddCells(full, {kCellA, kCellB}).captions);
  EXPECT_EQ(static_cast<std::int32_t>(full.UndoList.size()), full.undoListSize);
  EXPECT_EQ(full.UndoList.front().front().valeur, 1);
}

}  // namespace
