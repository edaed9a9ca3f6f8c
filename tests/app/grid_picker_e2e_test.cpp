// The grid picker as a player meets it: back from a grid, with that grid in
// progress or finished on its button, and a press on a button that opens the
// grid on the play screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../board/sample_grids.h"
#include "app_fixture.h"
#include "board/grid_names.h"
#include "board/time_to_string.h"
#include "gridfiles/grid_files.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text_table.h"
#include "screen_widgets.h"
#include "shell/grid_button.h"
#include "shell/grid_picker.h"
#include "shell/grid_picker_logic.h"
#include "shell/start_script.h"

using testing_support::GameFixture;
using testing_support::kLeaveGrid;
using testing_support::onScreen;
using testing_support::textOf;

namespace {

GridButton* gridButton(GameFixture& game, int place) {
  platform::Widget* w = onScreen(game, "BoutonGrille" + std::to_string(place));
  return w ? w->script<GridButton>() : nullptr;
}

int occurrences(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

}  // namespace

// A long history is counted a few saved grids a frame from the screen's
// start, the header's counts growing as they come; a saved grid larger than
// any record is counted nowhere and its button shows a grid never opened.
TEST(GridPickerScreen, ALongHistoryIsCountedAFewSavedGridsAFrame) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  platform::FileSystem& files = game.app->engine().files();
  BinaryGrid inProgress;
  inProgress.init(9, 9);
  inProgress.sizeX = inProgress.sizeY = 9;
  inProgress.duration = 30;
  const int counted = 2 * kSavedGridsReadPerFrame + 7;
  for (int grid = 100; grid < 100 + counted; ++grid)
    ASSERT_TRUE(writeBinaryGrid(files, files.dataFolder() + "/" + gridFileName(0, 4, grid), inProgress));
  // One on the first page, three far down the level.
  for (int grid : {2, 300, 301, 302})
    ASSERT_TRUE(writeBinaryGrid(files, files.dataFolder() + "/" + gridFileName(0, 4, grid),
                                deepened(inProgress, 7000)));
  platform::LogCapture log;
  game.run("until playing 600\npress ButtonQuit\nuntil messagebox 60\nanswer ^YES\n");
  int frames = 0;
  while (game.app->engine().screenName() != "GridPicker" && frames++ < 600) game.run("frames 1\n");
  platform::Widget* root = game.app->engine().screenRoot();
  GridPicker* picker = root ? root->script<GridPicker>() : nullptr;
  ASSERT_NE(picker, nullptr);

  // The saved grids counted so far, and those refused far down the level.
  auto looked = [&] {
    return picker->grillesCommencees + picker->grillesFinies + occurrences(log.text(), "000-04-0030");
  };
  int before = 0, most = 0, framesAfterStart = 0;
  for (int now = looked(); now < counted + 1 + 3; now = looked()) {
    EXPECT_LE(now - before, kSavedGridsReadPerFrame) << "frame " << framesAfterStart;
    most = std::max(most, now - before);
    before = now;
    EXPECT_EQ(textOf(game, "TextGrillesCommencees"), game.app->text().text("^AFFICHAGE_NOMBRE_DE_GRILLES_COMMENCEES") +
                                                         " " + std::to_string(picker->grillesCommencees));
    ASSERT_LT(++framesAfterStart, 600);
    game.run("frames 1\n");
  }
  EXPECT_EQ(most, kSavedGridsReadPerFrame);
  // Some before the first frame, the rest over the frames after it.
  EXPECT_GE(framesAfterStart, 2);
  // The grid left on the way is one more in progress.
  game.run("frames 5\n");
  EXPECT_EQ(picker->grillesCommencees, counted + 1);
  EXPECT_EQ(picker->grillesFinies, 0);
  EXPECT_EQ(textOf(game, "TextGrillesCommencees"),
            game.app->text().text("^AFFICHAGE_NOMBRE_DE_GRILLES_COMMENCEES") + " " + std::to_string(counted + 1));
  for (int grid : {300, 301, 302}) EXPECT_EQ(occurrences(log.text(), gridFileName(0, 4, grid)), 1) << grid;
  GridButton* third = gridButton(game, 3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->grid, 2);
  EXPECT_EQ(third->ButtonStatus, 0);
}

TEST(GridPickerScreen, AGridLeftShowsInProgressAndAPressOpensAnother) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kLeaveGrid);
  ASSERT_EQ(game.one("scene")["scene"], "GridPicker");
  auto& texts = game.app->text();
  EXPECT_EQ(textOf(game, "TextAffichageNiveau"), texts.text("^Level04"));
  EXPECT_EQ(textOf(game, "TextSaison"), texts.text("^PACK0_NAME"));
  EXPECT_EQ(textOf(game, "TextGrillesFinies"), texts.text("^AFFICHAGE_NOMBRE_DE_GRILLES_FINIES") + " 0 / 500");
  EXPECT_EQ(textOf(game, "TextGrillesCommencees"), texts.text("^AFFICHAGE_NOMBRE_DE_GRILLES_COMMENCEES") + " 1");

  // The grid left is the second button, in progress; its neighbours were never opened.
  GridButton* left = gridButton(game, 2);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->grid, 1);
  EXPECT_EQ(left->ButtonStatus, 1);
  EXPECT_EQ(left->string1, texts.text("^IN_PROGRESS"));
  for (int place : {1, 3, 15}) {
    GridButton* other = gridButton(game, place);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->grid, place - 1);
    EXPECT_EQ(other->ButtonStatus, 0) << place;
  }
  platform::Widget* number = onScreen(game, "BoutonGrille15")->findChild("Button/GridText");
  ASSERT_TRUE(number && number->label);
  EXPECT_EQ(number->label->text, "15");
  EXPECT_FALSE(onScreen(game, "ButtonDown")->activeSelf());
  EXPECT_TRUE(onScreen(game, "ButtonUp")->activeSelf());

  // The fifth button opens grid 4 on the play screen.
  game.run("press BoutonGrille5\nuntil playing 600\n");
  EXPECT_EQ(game.one("scene")["scene"], "MainScene");
  StartScript* run = game.app->engine().findKept<StartScript>();
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->NomDeLaGrille, "000-04-00004.grid");
  EXPECT_EQ(run->DerniereGrilleJouee, 4);
  EXPECT_EQ(run->NoDeLaGrille, texts.text("^Level04") + " #5");
  EXPECT_EQ(run->GrilleDidacticiel, 0);
}

TEST(GridPickerScreen, PagesStepAndTheBackKeyGoesBackToTheLevelPicker) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kLeaveGrid);
  game.run("press ButtonUp\nframes 1\n");
  GridButton* first = gridButton(game, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->grid, 15);
  EXPECT_TRUE(onScreen(game, "ButtonDown")->activeSelf());
  game.run("press ButtonDown\nframes 1\n");
  EXPECT_EQ(gridButton(game, 1)->grid, 0);
  EXPECT_FALSE(onScreen(game, "ButtonDown")->activeSelf());
  // One press of the back key goes back one screen, not two.
  game.run("key back\nuntil scene LevelPicker 60\nframes 5\n");
  EXPECT_EQ(game.one("scene")["scene"], "LevelPicker");
  // On the season and level of the grid left.
  EXPECT_EQ(textOf(game, "TextSaison"), game.app->text().text("^PACK0_NAME"));
  EXPECT_NE(game.app->engine().screenRoot()->findDescendant("BoutonNiveau4"), nullptr);
}
