// Digit entry, pencil marks and the eraser on one cell: what the cell holds
// afterwards, the undo step it leaves, and what the screen is asked to do.

#include <functional>

#include <gtest/gtest.h>

#include "play_model_fixture.h"
#include "playmodel/entry.h"

using namespace testing_support;

namespace {

// The tests press one key on one cell and compare the whole result: value, pencil marks, which of
// the two is displayed, colour, undo step and effects. Each row puts a cell into a known state,
// runs its press through a lambda and expects the step to hold the state from before the press. In
// these states affichage is 1 while the cell has no digit and 0 once it has one. Refused keys are
// checked against an untouched second model, and a last test follows the captions flag over
// several steps.
struct CellState {
  std::int32_t value;
  std::uint32_t suppositions;
  std::int32_t affichage;
};

// Writing a digit or erasing one puts the normal colour back. Toggling a mark or erasing marks
// leaves the colour alone, so those rows expect kOther to survive.
TEST(Entry, EachKeyChangesTheCellAndRecordsOneStep) {
  const base::Color kOther = kCouleurErreur;  // a digit the check turned red
  const struct {
    const char* what;
    CoupleCase at;
    CellState before;
    std::function<PlayEffects(PlayModel&, CoupleCase)> press;
    CellState after;
    base::Color colourAfter;
  } cases[] = {
      {"a digit over pencil marks hides them",
       kCellA,
       {0, 0x12, 1},
       [](PlayModel& m, CoupleCase c) { return enterDigit(m, c, 5); },
       {5, 0x12, 0},
       kCouleurNormale},
      {"a digit over a digit replaces it",
       kCellA,
       {7, 0, 0},
       [](PlayModel& m, CoupleCase c) { return enterDigit(m, c, 4); },
       {4, 0, 0},
       kCouleurNormale},
      {"the same digit again stays",
       kCellA,
       {5, 0, 0},
       [](PlayModel& m, CoupleCase c) { return enterDigit(m, c, 5); },
       {5, 0, 0},
       kCouleurNormale},
      {"digits 1 and 9 take bits 0 and 8",
       kCellB,
       {0, 0x100, 1},
       [](PlayModel& m, CoupleCase c) { return togglePencilMark(m, c, 1); },
       {0, 0x101, 1},
       kOther},
      {"a pencil mark toggles off",
       kCellB,
       {0, 0x111, 1},
       [](PlayModel& m, CoupleCase c) { return togglePencilMark(m, c, 5); },
       {0, 0x101, 1},
       kOther},
      {"a pencil mark under a digit stays hidden",
       kCellA,
       {7, 0, 0},
       [](PlayModel& m, CoupleCase c) { return togglePencilMark(m, c, 3); },
       {7, 0x4, 0},
       kOther},
      {"the first eraser press takes the digit, the marks show",
       kCellA,
       {5, 0x12, 0},
       [](PlayModel& m, CoupleCase c) { return erase(m, c); },
       {0, 0x12, 1},
       kCouleurNormale},
      {"the second eraser press takes the marks",
       kCellA,
       {0, 0x12, 1},
       [](PlayModel& m, CoupleCase c) { return erase(m, c); },
       {0, 0, 1},
       kOther},
      {"the eraser takes a digit with no marks",
       kCellB,
       {3, 0, 0},
       [](PlayModel& m, CoupleCase c) { return erase(m, c); },
       {0, 0, 1},
       kCouleurNormale},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayModel m = playModel();
    // The checks after the press read through this same reference, so a press has to change the
    // cell in place and not rebuild the board.
    CaseClass& cell = m.Board[c.at];
    cell.value = c.before.value;
    cell.suppositions = c.before.suppositions;
    cell.affichage = c.before.affichage;
    // Starting from the error colour makes a reset visible; a cell that began in the normal colour
    // would pass whether or not the key touched it.
    cell.couleur = kOther;
    m.UndoList.push_back({});  // not the first step: no caption event

    PlayEffects effects = c.press(m, c.at);

    EXPECT_EQ(cell.value, c.after.value);
    EXPECT_EQ(cell.suppositions, c.after.suppositions);
    EXPECT_EQ(cell.affichage, c.after.affichage);
    EXPECT_EQ(cell.couleur, c.colourAfter);
    // The filler step and exactly one new one, even where the same digit is typed again and the
    // cell ends as it began.
    ASSERT_EQ(m.UndoList.size(), 2u);
    // The snapshot is position, marks, then value, all from before the press. For 5 typed over
    // marks 0x12 in kCellA it is {1, 0, 0x12, 0}, which is what undo needs to write back.
    EXPECT_EQ(m.UndoList.back(), (UndoStep{{c.at.x, c.at.y, c.before.suppositions, c.before.value}}));
    EXPECT_EQ(effects.redraw, std::vector<CoupleCase>{c.at});
    EXPECT_TRUE(effects.judge);
    EXPECT_FALSE(effects.captions);
  }
}

TEST(Entry, RefusedKeysChangeNothingAndLeaveNoStep) {
  const struct {
    const char* what;
    CoupleCase at;
    // In this table the state is not written to the cell: it records what the fixture already
    // holds, and the loop checks that first.
    CellState before;
    std::function<PlayEffects(PlayModel&, CoupleCase)> press;
  } cases[] = {
      {"a digit on a given", kGivenCell, {1, 0, 0}, [](PlayModel& m, CoupleCase c) { return enterDigit(m, c, 5); }},
      {"a pencil mark on a given",
       kGivenCell,
       {1, 0, 0},
       [](PlayModel& m, CoupleCase c) { return togglePencilMark(m, c, 5); }},
      {"the eraser on a given", kGivenCell, {1, 0, 0}, [](PlayModel& m, CoupleCase c) { return erase(m, c); }},
      {"the eraser on an empty cell", kCellA, {0, 0, 1}, [](PlayModel& m, CoupleCase c) { return erase(m, c); }},
      {"digit 0", kCellA, {0, 0, 1}, [](PlayModel& m, CoupleCase c) { return enterDigit(m, c, 0); }},
      {"digit 10", kCellA, {0, 0, 1}, [](PlayModel& m, CoupleCase c) { return enterDigit(m, c, 10); }},
      {"pencil mark 0", kCellA, {0, 0, 1}, [](PlayModel& m, CoupleCase c) { return togglePencilMark(m, c, 0); }},
      {"pencil mark 10", kCellA, {0, 0, 1}, [](PlayModel& m, CoupleCase c) { return togglePencilMark(m, c, 10); }},
      {"a cell off the board", {10, 0}, {0, 0, 1}, [](PlayModel& m, CoupleCase c) { return enterDigit(m, c, 5); }},
      {"a negative position", {-1, 3}, {0, 0, 1}, [](PlayModel& m, CoupleCase c) { return erase(m, c); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayModel m = playModel();
    // The board runs from 0 to 9 each way, so {10, 0} and {-1, 3} have no cell to read and go
    // straight to the press.
    if (m.Board.contains(c.at.x, c.at.y)) {
      CaseClass& cell = m.Board[c.at];
      EXPECT_EQ(cell.value, c.before.value);
      EXPECT_EQ(cell.suppositions, c.before.suppositions);
    }
    // Built by the same fixture and never pressed, so it serves as the reference for every cell
    // below.
    const PlayModel before = playModel();
    PlayEffects effects = c.press(m, c.at);
    EXPECT_EQ(effects, PlayEffects{});
    EXPECT_TRUE(m.UndoList.empty());
    // The scan takes in index 9, the extra column and row beyond the 9 x 9 grid, so a stray write
    // there or in a neighbouring cell would show as well.
    for (std::int32_t x = 0; x < 10; ++x)
      for (std::int32_t y = 0; y < 10; ++y) {
        EXPECT_EQ(m.Board.at(x, y).value, before.Board.at(x, y).value);
        EXPECT_EQ(m.Board.at(x, y).suppositions, before.Board.at(x, y).suppositions);
      }
  }
}

TEST(Entry, TheFirstStepOfAnEmptyHistoryShowsTheCaptions) {
  PlayModel m = playModel();
  // Only the push that finds the history empty asks for the captions. The second toggle and the
  // digit in another cell both find a step already there.
  EXPECT_TRUE(togglePencilMark(m, kCellA, 3).captions);
  EXPECT_FALSE(togglePencilMark(m, kCellA, 3).captions);
  EXPECT_FALSE(enterDigit(m, kCellB, 3).captions);
  // Toggled twice: the mask as it was, and two steps for it.
  EXPECT_EQ(m.Board[kCellA].suppositions, 0u);
  // Toggling mark 3 on and off takes the mask from 0 to 0x4 and back to 0, yet both presses stay
  // in the history; the digit in kCellB is the third step.
  EXPECT_EQ(m.UndoList.size(), 3u);
}

}  // namespace
