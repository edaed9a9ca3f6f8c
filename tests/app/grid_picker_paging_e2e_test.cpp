// The grid picker's pages at the ends of a level: season 0 has 500 grids a
// level, so its last page holds grids 496 to 500 and offers no next page;
// season 1 has 10, one page with five buttons hidden; a level of exactly two
// pages ends on its second, full page.

#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "platform/engine.h"
#include "screen_widgets.h"
#include "shell/grid_button.h"
#include "shell/start_script.h"

using testing_support::GameFixture;
using testing_support::kLeaveGrid;
using testing_support::onScreen;

namespace {

// The 1-based grid numbers the page shows, in button order; hidden buttons give nothing.
std::vector<int> shownGrids(GameFixture& game) {
  std::vector<int> grids;
  for (int place = 1; place <= 15; ++place) {
    platform::Widget* w = onScreen(game, "BoutonGrille" + std::to_string(place));
    if (!w || !w->activeSelf()) continue;
    GridButton* button = w->script<GridButton>();
    grids.push_back(button ? button->grid + 1 : -1);
  }
  return grids;
}

TEST(GridPickerPaging, SeasonZerosLastPageHoldsGrids496To500AndNoNextPage) {
  GameFixture game(GameFixture::Setup{"EN", "000-05-00000.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kLeaveGrid);
  std::string presses;
  for (int page = 0; page < 33; ++page) presses += "press ButtonUp\nframes 1\n";
  game.run(presses);
  EXPECT_EQ(shownGrids(game), (std::vector<int>{496, 497, 498, 499, 500}));
  ASSERT_NE(onScreen(game, "ButtonUp"), nullptr);
  EXPECT_FALSE(onScreen(game, "ButtonUp")->activeSelf());
  EXPECT_TRUE(onScreen(game, "ButtonDown")->activeSelf());
  game.run("press ButtonDown\nframes 1\n");
  EXPECT_EQ(shownGrids(game).front(), 481);
  EXPECT_EQ(shownGrids(game).size(), 15u);
}

TEST(GridPickerPaging, SeasonOneIsOnePageOfTen) {
  GameFixture game(GameFixture::Setup{"EN", "001-03-00002.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kLeaveGrid);
  EXPECT_EQ(shownGrids(game), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_FALSE(onScreen(game, "ButtonUp")->activeSelf());
  EXPECT_FALSE(onScreen(game, "ButtonDown")->activeSelf());
}

TEST(GridPickerPaging, ALevelOfThirtyGridsEndsOnItsSecondFullPage) {
  GameFixture game(GameFixture::Setup{"EN", "001-03-00002.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\n");
  StartScript* run = game.app->engine().findKept<StartScript>();
  ASSERT_NE(run, nullptr);
  run->ListeSaisons[1].nombreDeGrillesEffectives = 30;
  game.run(kLeaveGrid);
  EXPECT_EQ(shownGrids(game).size(), 15u);
  EXPECT_TRUE(onScreen(game, "ButtonUp")->activeSelf());
  game.run("press ButtonUp\nframes 1\n");
  EXPECT_EQ(shownGrids(game), (std::vector<int>{16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
  EXPECT_FALSE(onScreen(game, "ButtonUp")->activeSelf()) << "no empty page after the last grid";
  EXPECT_TRUE(onScreen(game, "ButtonDown")->activeSelf());
  game.run("press ButtonDown\nframes 1\n");
  EXPECT_EQ(shownGrids(game).front(), 1);
}

}  // namespace
