// The grid picker's pages, button states, counts and what opening a grid
// sets on the run, without widgets.

#include <gtest/gtest.h>

#include <iterator>
#include <tuple>

#include "../platform/memory_files.h"
#include "gridfiles/grid_files.h"
#include "platform/log.h"
#include "platform/screen_shape.h"
#include "shell/grid_picker_logic.h"
#include "shell/start_script.h"

namespace {

BinaryGrid savedGrid(float duration, float bestDuration, bool finished = false) {
  BinaryGrid g;
  g.init(9, 9);
  g.sizeX = 9;
  g.sizeY = 9;
  g.duration = duration;
  g.bestDuration = bestDuration;
  g.finished = finished;
  return g;
}

BinaryGrid noSavedGrid() {
  BinaryGrid g;
  g.init(16, 16);
  g.sizeX = -1;
  g.sizeY = -1;
  return g;
}

TEST(GridPickerPages, ShowOnlyGridsThatExist) {
  struct Row {
    int remembered, gridCount;
    int memory, first, shown;
    bool up, down;
  };
  const Row rows[] = {
      {0, 500, 0, 0, 15, true, false},
      {480, 500, 480, 480, 15, true, true},
      {495, 500, 495, 495, 5, false, true},
      // The next page's clamp lands on the last grid, which is still on the last page.
      {499, 500, 499, 495, 5, false, true},
      // A memory beyond the level, or exactly its size, goes back to the first page.
      {500, 500, 0, 0, 15, true, false},
      {30, 30, 0, 0, 15, true, false},
      {510, 20, 0, 0, 15, true, false},
      {-3, 20, 0, 0, 15, true, false},
      // Season 1: one page of 10, no page buttons.
      {0, 10, 0, 0, 10, false, false},
      {15, 20, 15, 15, 5, false, true},
      // A memory inside a page shows that whole page and offers the next one when it exists.
      {1, 16, 1, 0, 15, true, false},
      {0, 0, 0, 0, 0, false, false},
      // A level of exactly two pages ends on the second, full, with no empty page after it.
      {0, 30, 0, 0, 15, true, false},
      {15, 30, 15, 15, 15, false, true},
      {29, 30, 29, 15, 15, false, true},
      // Exactly one page: no page buttons.
      {0, 15, 0, 0, 15, false, false},
      {14, 15, 14, 0, 15, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.remembered) + " of " + std::to_string(r.gridCount));
    const GridPage page = gridPageFor(r.remembered, r.gridCount);
    EXPECT_EQ(page.remembered, r.memory);
    EXPECT_EQ(page.firstGrid, r.first);
    EXPECT_EQ(page.shown, r.shown);
    EXPECT_EQ(page.upVisible, r.up);
    EXPECT_EQ(page.downVisible, r.down);
    EXPECT_LE(page.firstGrid + page.shown, r.gridCount);
  }
}

TEST(GridPickerPages, NextAndPreviousStayInsideTheLevel) {
  EXPECT_EQ(nextPageMemory(0, 500), 15);
  EXPECT_EQ(nextPageMemory(480, 500), 495);
  EXPECT_EQ(nextPageMemory(495, 500), 499);
  EXPECT_EQ(nextPageMemory(0, 10), 9);
  EXPECT_EQ(previousPageMemory(15), 0);
  EXPECT_EQ(previousPageMemory(5), 0);
  EXPECT_EQ(previousPageMemory(499), 484);
  // Paging from the first page to the last of season 0 reaches grids 495 to 499.
  int memory = 0;
  while (gridPageFor(memory, 500).upVisible) memory = nextPageMemory(memory, 500);
  EXPECT_EQ(gridPageFor(memory, 500).firstGrid, 495);
  while (gridPageFor(memory, 500).downVisible) memory = previousPageMemory(memory);
  EXPECT_EQ(gridPageFor(memory, 500).firstGrid, 0);
}

TEST(GridPickerPages, NextPageFromInsideAPageLandsOnTheNextPageAndNeverPastTheLastGrid) {
  struct Row {
    int remembered, gridCount;
    int next, nextFirst;  // the memory after "ButtonUp" and the first grid of the page it shows
  };
  const Row rows[] = {
      {470, 500, 485, 480},
      {479, 500, 494, 480},
      // One page on from grid 485 is 500, which is no grid: the last grid stands for the last page.
      {484, 500, 499, 495},
      {485, 500, 499, 495},
      {486, 500, 499, 495},
      // A level of exactly two pages: the second page is the last one.
      {0, 30, 15, 15},
      {14, 30, 29, 15},
      {15, 30, 29, 15},
      {29, 30, 29, 15},
      {0, 15, 14, 0},
      {0, 0, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.remembered) + " of " + std::to_string(r.gridCount));
    const int next = nextPageMemory(r.remembered, r.gridCount);
    EXPECT_EQ(next, r.next);
    const GridPage page = gridPageFor(next, r.gridCount);
    EXPECT_EQ(page.remembered, r.next) << "the memory after a next page lies inside the level";
    EXPECT_EQ(page.firstGrid, r.nextFirst);
  }
}

TEST(GridPickerPages, ALevelOfExactlyTwoPagesStopsAtItsSecondPage) {
  StartScript run;
  run.DerniereSaisonJouee = 1;
  run.DernierNiveauJoue = 3;
  run.ListeSaisons[1].nombreDeGrillesEffectives = 30;
  // The first grid, the buttons shown, and whether each page button is offered.
  using Seen = std::tuple<int, int, bool, bool>;
  auto seen = [](const GridPage& page) { return Seen{page.firstGrid, page.shown, page.upVisible, page.downVisible}; };
  EXPECT_EQ(seen(currentGridPage(run)), (Seen{0, 15, true, false}));
  // "ButtonUp" is hidden on the second page; pressed anyway, it stays there.
  for (int press = 1; press <= 3; ++press) EXPECT_EQ(seen(nextGridPage(run)), (Seen{15, 15, false, true})) << press;
  EXPECT_EQ(run.lastLevels.get(3, 1), 29);
  EXPECT_EQ(seen(previousGridPage(run)), (Seen{0, 15, true, false}));
}

TEST(GridPickerPages, AreRememberedPerLevelAndSeason) {
  StartScript run;
  run.DerniereSaisonJouee = 0;
  run.DernierNiveauJoue = 4;
  EXPECT_EQ(currentGridPage(run).firstGrid, 0);
  for (int i = 0; i < 40; ++i) nextGridPage(run);
  const GridPage last = currentGridPage(run);
  EXPECT_EQ(last.firstGrid, 495);
  EXPECT_EQ(last.shown, 5);
  EXPECT_FALSE(last.upVisible);
  EXPECT_EQ(previousGridPage(run).firstGrid, 480);
  EXPECT_EQ(run.lastLevels.get(4, 0), 484);
  // Another level of the season keeps its own page.
  run.DernierNiveauJoue = 5;
  EXPECT_EQ(currentGridPage(run).firstGrid, 0);
  // Season 1 has one page of 10; a memory beyond it is put back to the first page.
  run.DerniereSaisonJouee = 1;
  run.lastLevels.set(5, 1, 12);
  const GridPage only = currentGridPage(run);
  EXPECT_EQ(only.firstGrid, 0);
  EXPECT_EQ(only.shown, 10);
  EXPECT_FALSE(only.upVisible);
  EXPECT_FALSE(only.downVisible);
  EXPECT_EQ(run.lastLevels.get(5, 1), 0);
  EXPECT_EQ(nextGridPage(run).firstGrid, 0);
  // A season outside the catalogue shows nothing.
  run.DerniereSaisonJouee = 7;
  EXPECT_EQ(currentGridPage(run).shown, 0);
}

TEST(GridPickerPages, LieThreeAcrossOnPhonesAndTabletsFourInANearlySquareWindowFiveInLandscape) {
  using platform::ScreenShape;
  struct Row {
    ScreenShape shape;
    GridPageLayout layout;
  };
  const Row rows[] = {
      {ScreenShape::Tall, {3, 5}},    {ScreenShape::Phone, {3, 5}},  {ScreenShape::Tablet, {3, 5}},
      {ScreenShape::Upright, {4, 4}}, {ScreenShape::Square, {4, 4}}, {ScreenShape::Landscape, {5, 3}},
      {ScreenShape::Wide, {5, 3}},
  };
  ASSERT_EQ(std::size(rows), platform::kScreenShapes.size());
  for (const Row& r : rows) {
    const GridPageLayout layout = gridPageLayout(r.shape);
    EXPECT_EQ(layout, r.layout) << platform::shapeName(r.shape);
    // Every button of a page has a place, and no place is left empty but in the last row.
    EXPECT_GE(layout.columns * layout.rows, kGridsPerPage) << platform::shapeName(r.shape);
    EXPECT_LT(layout.columns * (layout.rows - 1), kGridsPerPage) << platform::shapeName(r.shape);
    EXPECT_EQ(gridRowOf(layout, kGridsPerPage - 1), layout.rows - 1) << platform::shapeName(r.shape);
    EXPECT_EQ(gridColumnOf(layout, layout.columns), 0) << platform::shapeName(r.shape);
  }
}

TEST(LastLevelsTable, PagesAreKeptPerLevelAndSeasonAndOutsideIsRefused) {
  LastLevelsTable table;
  table.set(10, 49, 495);
  table.set(0, 0, 15);
  EXPECT_EQ(table.get(10, 49), 495);
  EXPECT_EQ(table.get(0, 0), 15);
  EXPECT_EQ(table.get(0, 49), 0);  // the indices do not overlap
  EXPECT_EQ(table.get(10, 0), 0);

  platform::LogCapture log;
  LastLevelsTable before = table;
  for (auto [level, season] : {std::pair{-1, 0}, {11, 0}, {0, -1}, {0, 50}}) {
    table.set(level, season, 30);
    EXPECT_EQ(table.get(level, season), 0);
  }
  EXPECT_EQ(table, before);
  EXPECT_EQ(log.lines(), 4);
}

TEST(GridButtonLooks, FollowTheSavedGrid) {
  struct Row {
    const char* what;
    BinaryGrid saved;
    int status;
    const char *string1, *string2;
    bool inProgressImage, finishedImage, icon;
  };
  const Row rows[] = {
      {"never opened", noSavedGrid(), 0, "", "", true, false, false},
      {"in progress", savedGrid(42.f, 0.f), 1, "busy", "busy", true, true, false},
      {"finished", savedGrid(0.f, 3725.9f, true), 2, "1:02:05", "1:02:05", false, true, true},
      {"finished, played again", savedGrid(12.f, 65.f), 3, "0:01:05", "busy", false, true, true},
      {"best time at the threshold", savedGrid(5.f, 0.01f), 1, "busy", "busy", true, true, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const GridButtonLook look = gridButtonLook(r.saved, "busy");
    EXPECT_EQ(look.ButtonStatus, r.status);
    EXPECT_EQ(look.string1, r.string1);
    EXPECT_EQ(look.string2, r.string2);
    EXPECT_EQ(look.inProgressImage, r.inProgressImage);
    EXPECT_EQ(look.finishedImage, r.finishedImage);
    EXPECT_EQ(look.finishedIcon, r.icon);
  }
}

TEST(GridButtonLooks, PulseRisesAndFallsOverThirtyTwoFrames) {
  EXPECT_EQ(kGridPulseAlpha[0], 0.f);
  EXPECT_FLOAT_EQ(kGridPulseAlpha[8], 0.5f);
  EXPECT_FLOAT_EQ(kGridPulseAlpha[16], 0.999f);
  for (int k = 1; k < 16; ++k) {
    EXPECT_LT(kGridPulseAlpha[k - 1], kGridPulseAlpha[k]);
    EXPECT_FLOAT_EQ(kGridPulseAlpha[k], kGridPulseAlpha[32 - k]);
  }
}

TEST(GridPickerCounts, CountTheLevelsSavedGridsOnly) {
  testing_support::MemoryFileSystem files;
  auto put = [&](const std::string& name, const BinaryGrid& g) {
    ASSERT_TRUE(writeBinaryGrid(files, files.dataFolder() + "/" + name, g));
  };
  put("001-02-00000.grid", savedGrid(10.f, 0.f));
  put("001-02-00001.grid", savedGrid(10.f, 0.f));
  put("001-02-00002.grid", savedGrid(0.f, 80.f, true));
  // Finished once and being played again counts as finished.
  put("001-02-00003.grid", savedGrid(20.f, 80.f));
  put("001-02-00004.grid", savedGrid(0.f, 0.f, true));
  // Another level, another season, the working copy and an unreadable file are not counted.
  put("001-03-00000.grid", savedGrid(10.f, 0.f));
  put("000-02-00000.grid", savedGrid(10.f, 0.f));
  put("Copy", savedGrid(10.f, 0.f));
  files.put("/data/001-02-00005.grid", "not a grid");
  const SavedGridCounts counts = countSavedGrids(files, 1, 2);
  EXPECT_EQ(counts.grillesCommencees, 2);
  EXPECT_EQ(counts.grillesFinies, 3);
  const SavedGridCounts none = countSavedGrids(files, 4, 10);
  EXPECT_EQ(none.grillesCommencees, 0);
  EXPECT_EQ(none.grillesFinies, 0);
}

// Each step reads at most its budget of the level's saved grids, and the
// counts grow until the last step, which ends the count.
TEST(GridPickerCounts, ACountReadsAtMostItsBudgetAStep) {
  testing_support::MemoryFileSystem files;
  for (int grid = 0; grid < 7; ++grid)
    ASSERT_TRUE(writeBinaryGrid(files, "/data/001-02-0000" + std::to_string(grid) + ".grid",
                                savedGrid(10.f, grid < 2 ? 50.f : 0.f)));
  const struct {
    int budget;
    std::vector<std::size_t> readsAfterEachStep;
  } cases[] = {{3, {3, 6, 7}}, {7, {7}}, {100, {7}}, {0, {1, 2, 3, 4, 5, 6, 7}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budget);
    files.reads.clear();
    SavedGridCounter counter(1, 2);
    for (std::size_t step = 0; step < c.readsAfterEachStep.size(); ++step) {
      EXPECT_FALSE(counter.done());
      EXPECT_EQ(counter.step(files, c.budget), step + 1 == c.readsAfterEachStep.size());
      EXPECT_EQ(files.reads.size(), c.readsAfterEachStep[step]);
      EXPECT_EQ(counter.counts().grillesFinies + counter.counts().grillesCommencees, int(files.reads.size()));
    }
    EXPECT_TRUE(counter.done());
    EXPECT_EQ(counter.counts().grillesFinies, 2);
    EXPECT_EQ(counter.counts().grillesCommencees, 5);
    EXPECT_TRUE(counter.step(files, c.budget));
    EXPECT_EQ(files.reads.size(), 7u);
  }
}

TEST(GridPickerOpening, PointsTheRunAtTheGrid) {
  StartScript run;
  run.DerniereSaisonJouee = 4;
  run.DernierNiveauJoue = 10;
  run.GrilleDidacticiel = 2;
  openGridOnRun(run, 7, "Expert");
  EXPECT_EQ(run.NomDeLaGrille, "004-10-00007.grid");
  EXPECT_EQ(run.NoDeLaGrille, "Expert #8");
  EXPECT_EQ(run.DerniereGrilleJouee, 7);
  EXPECT_EQ(run.GrilleDidacticiel, 0);
  EXPECT_EQ(gridNumberLabel("Level 3", 42), "Level 3 #43");
}

}  // namespace
