// The tutorial's steps as data and what they do to the board, and the
// tutorial grid as built into the asset folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "board/grid_codec.h"
#include "board/grid_names.h"
#include "play_model_fixture.h"
#include "playmodel/tutorial.h"

using namespace testing_support;

namespace {

// The cells of the grid proper that hold a digit.
std::set<std::pair<int, int>> filledCells(const PlayModel& m) {
  std::set<std::pair<int, int>> out;
  // Stops at 8 to leave out the extra column and row at index 9. Results are (x, y) pairs in a
  // set, so comparisons do not depend on the order in which cells were filled.
  for (std::int32_t x = 0; x < 9; ++x)
    for (std::int32_t y = 0; y < 9; ++y)
      if (m.Board.at(x, y).value != 0) out.insert({x, y});
  return out;
}

}  // namespace

TEST(TutorialSteps, EachStepShowsItsPanelPreparesTheBoardAndWaitsForItsDigit) {
  // A digit of -1 means the step waits for none: step 3 selects a cell without asking for a digit,
  // step 4 asks for 1 in that same cell. Step 10 closes the list with no panel and no key.
  const struct {
    std::int32_t step;
    const char* panel;
    bool clears;
    std::optional<CoupleCase> select;
    std::int32_t digit;
    const char* tutoStep;
  } rows[] = {
      {0, "PanelEtape010", false, std::nullopt, -1, "tuto010"},
      {1, "PanelEtape020", true, std::nullopt, -1, "tuto020"},
      {2, "PanelEtape030", true, std::nullopt, -1, "tuto030"},
      {3, "PanelEtape040", true, CoupleCase{7, 6}, -1, "tuto040"},
      {4, "PanelEtape050", true, CoupleCase{7, 6}, 1, "tuto050"},
      {5, "PanelEtape060", false, CoupleCase{6, 6}, 3, "tuto060"},
      {6, "PanelEtape070", false, CoupleCase{7, 5}, 2, "tuto070"},
      {7, "PanelEtape080", false, CoupleCase{5, 5}, 1, "tuto080"},
      {8, "PanelEtape090", false, CoupleCase{6, 5}, 4, "tuto090"},
      {9, "PanelEtape100", false, CoupleCase{5, 4}, -1, "tuto100"},
      {10, "", false, std::nullopt, -1, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("step " + std::to_string(r.step));
    const TutorialStep* s = tutorialStep(r.step);
    // Stops the test on null, since the lines below read through the pointer.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->panel, r.panel);
    // The text key is the panel name behind a caret, as in ^PanelEtape010, and a step without a
    // panel has an empty key instead of a lone caret.
    EXPECT_EQ(s->textKey, s->panel.empty() ? std::string() : "^" + std::string(r.panel));
    EXPECT_EQ(s->clears, r.clears);
    EXPECT_EQ(s->select, r.select);
    EXPECT_EQ(s->expectedDigit, r.digit);
    EXPECT_EQ(s->tutoStep, r.tutoStep);
    // One step alone has each of these two flags, so they are checked by number and not given
    // columns.
    EXPECT_EQ(s->selfFilling, r.step == 0);
    EXPECT_EQ(s->showsMistakes, r.step == 2);
  }
  // Valid indices run from 0 to one below the count; either side of that gives null, which a
  // caller stepping past the end has to expect.
  EXPECT_EQ(tutorialStep(-1), nullptr);
  EXPECT_EQ(tutorialStep(kTutorialStepCount), nullptr);
  // Steps 0 to 9 bring one panel each and step 10 adds none.
  EXPECT_EQ(tutorialPanels().size(), 10u);
}

// The typed digit comes first, the awaited one second. Anything below 1 gives None before the two
// are compared, so a placeholder can't count as a wrong answer.
TEST(TutorialSteps, OnlyADigitTypedIsJudged) {
  EXPECT_EQ(judgeTutorialDigit(-2, 1), TutorialAnswer::None);  // nothing typed yet
  EXPECT_EQ(judgeTutorialDigit(-1, 1), TutorialAnswer::None);  // already judged
  EXPECT_EQ(judgeTutorialDigit(0, 1), TutorialAnswer::None);
  EXPECT_EQ(judgeTutorialDigit(1, 1), TutorialAnswer::Right);
  EXPECT_EQ(judgeTutorialDigit(7, 1), TutorialAnswer::Wrong);
  EXPECT_EQ(judgeTutorialDigit(4, 3), TutorialAnswer::Wrong);
}

TEST(TutorialBoard, TheSelfFillingBoardEmptiesEveryCellThenRevealsThemOneByOne) {
  PlayModel m = playModel();
  std::vector<CoupleCase> list;
  // Fills the list as well as emptying the board. Reveals then take an index into this list and
  // remove the entry, so the list and the model have to be used together.
  PlayEffects emptied = prepareRevealList(m, list);
  // Every playable cell, the given too, column by column.
  ASSERT_EQ(list.size(), 81u);
  EXPECT_EQ(list.front(), (CoupleCase{0, 0}));
  EXPECT_EQ(list[1], (CoupleCase{0, 1}));
  EXPECT_EQ(list.back(), (CoupleCase{8, 8}));
  EXPECT_EQ(emptied.redraw.size(), 81u);
  EXPECT_TRUE(filledCells(m).empty());
  for (std::int32_t x = 0; x < 9; ++x)
    for (std::int32_t y = 0; y < 9; ++y) EXPECT_EQ(m.Board.at(x, y).affichage, 1);

  // The list holds nine cells a column, so index 10 is column 10 / 9 = 1, row 10 % 9 = 1.
  PlayEffects shown = revealListedCell(m, list, 10);  // (1, 1)
  EXPECT_EQ(shown.redraw, (std::vector<CoupleCase>{{1, 1}}));
  EXPECT_EQ(list.size(), 80u);
  const CaseClass& cell = m.Board.at(1, 1);
  EXPECT_EQ(cell.value, cell.solution);
  EXPECT_EQ(cell.affichage, 0);
  EXPECT_TRUE(cell.modified);
  EXPECT_EQ(filledCells(m), (std::set<std::pair<int, int>>{{1, 1}}));

  // An index past the list reveals nothing.
  EXPECT_TRUE(revealListedCell(m, list, 80).redraw.empty());
  // With 80 entries left the last index is 79, so 80 is the first one out of range, and a refused
  // index must not shorten the list.
  EXPECT_EQ(list.size(), 80u);
  while (!list.empty()) revealListedCell(m, list, list.size() - 1);
  // The 80 cells from the loop and (1, 1) from before. The loop ends because each valid reveal
  // removes one entry.
  EXPECT_EQ(filledCells(m).size(), 81u);

  // A board never read lists nothing.
  PlayModel none;
  EXPECT_TRUE(prepareRevealList(none, list).redraw.empty());
  EXPECT_TRUE(list.empty());
}

TEST(TutorialBoard, TheMistakesAreTwo2sInARowAndTwo1sInAColumnThatBlink) {
  PlayModel m = playModel();
  std::vector<CoupleCase> list;
  // Empties the board first, the given 1 included, so that the filled cells afterwards are exactly
  // the four mistakes.
  prepareRevealList(m, list);
  PlayEffects placed = placeTutorialMistakes(m);
  EXPECT_EQ(placed.redraw.size(), 4u);
  // (5, 5) and (6, 5) share row 5; (4, 7) and (4, 8) share column 4.
  EXPECT_EQ(filledCells(m), (std::set<std::pair<int, int>>{{5, 5}, {6, 5}, {4, 7}, {4, 8}}));
  for (const TutorialDigit& d : kTutorialMistakes) {
    const CaseClass& cell = m.Board[d.at];
    EXPECT_EQ(cell.value, d.digit);
    EXPECT_EQ(cell.affichage, 0);
    EXPECT_TRUE(cell.erreur);
  }
  EXPECT_EQ(m.Board.at(5, 5).value, 2);
  EXPECT_EQ(m.Board.at(4, 8).value, 1);
}

TEST(TutorialGrid, ItsSolutionHoldsTheDigitsTheStepsAskForAndItHasNoGiven) {
  std::filesystem::path file = std::filesystem::path(WENDRIP_ASSET_DIR) / kTutorialGridName;
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  // The extra parentheses around the first iterator keep this a variable; without them C++ would
  // read the line as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  BinaryGrid grid;
  std::string error;
  ASSERT_TRUE(decodeBinaryGrid(bytes, grid, error)) << error;
  int asked = 0;
  for (std::int32_t i = 0; i < kTutorialStepCount; ++i) {
    const TutorialStep* s = tutorialStep(i);
    if (s->expectedDigit < 1) continue;
    // Counted so that the loop can't pass by skipping every step: steps 4 to 8 ask for 1, 3, 2, 1
    // and 4, which makes five.
    ++asked;
    ASSERT_TRUE(s->select);
    // Ties the step table to the grid file. If either changes alone, the tutorial would wait for a
    // digit that the solution does not have in that cell.
    EXPECT_EQ(grid.laGrilleSolution.at(s->select->x, s->select->y), s->expectedDigit) << "step " << i;
  }
  EXPECT_EQ(asked, 5);
  // Every cell can take the digit the tutorial asks for: none is a given.
  for (std::int32_t x = 0; x < 9; ++x)
    for (std::int32_t y = 0; y < 9; ++y) EXPECT_NE(grid.laGrilleRang.at(x, y), kRangDonne) << x << "," << y;
}
