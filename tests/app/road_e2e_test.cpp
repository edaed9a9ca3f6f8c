// The road a new player takes, from a first start on an empty data folder:
// the title, the level picker, the grid picker, a grid played and left, the
// grid picker showing it in progress, the grid finished and shown with its
// best time, the level picker with that level blinking and counted, and back
// to the title.

#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "board/time_to_string.h"
#include "board_json.h"
#include "platform/engine.h"
#include "screen_widgets.h"
#include "shell/grid_button.h"
#include "shell/level_button.h"
#include "shell/level_picker.h"
#include "shell/start_script.h"

using nlohmann::json;
using testing_support::board;
using testing_support::cellCommand;
using testing_support::emptyCells;
using testing_support::GameFixture;
using testing_support::onScreen;
using testing_support::textOf;

namespace {

// The level panel sweeps in from below; a player presses what has arrived.
void untilTheLevelsHaveSweptIn(GameFixture& game) {
  for (int frame = 0; frame < 120; ++frame) {
    platform::Widget* zone = onScreen(game, "ZoneChoixBoutons");
    auto* sweep = zone ? zone->script<LevelPickerScrollRect>() : nullptr;
    if (sweep && sweep->ready) return;
    game.run("frames 1\n");
  }
  ADD_FAILURE() << "the level panel never settled";
}

TEST(RoadE2E, FromTheTitleToAGridAndBackAsANewPlayerGoes) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  auto& texts = game.app->text();
  game.run("until scene IntroScene 600\npress ButtonPlay\nuntil scene LevelPicker 120\n");
  // A first visit: the first season, no level blinking.
  EXPECT_EQ(textOf(game, "TextSaison"), texts.text("^PACK0_NAME"));
  EXPECT_FALSE(onScreen(game, "ButtonSaisonDown")->activeSelf());

  untilTheLevelsHaveSweptIn(game);
  game.run("press BoutonNiveau2\nuntil scene GridPicker 120\nframes 1\n");
  EXPECT_EQ(textOf(game, "TextAffichageNiveau"), texts.text("^Level02"));
  GridButton* first = onScreen(game, "BoutonGrille1")->script<GridButton>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ButtonStatus, 0);

  // The first grid, played a little and left.
  game.run("press BoutonGrille1\nuntil scene MainScene 120\nuntil playing 600\n");
  json start = board(game);
  auto todo = emptyCells(start);
  ASSERT_GT(todo.size(), 2u);
  game.run(cellCommand(todo[0]) + "press ButtonValue" + std::to_string(todo[0]["solution"].get<int>()) + "\n");
  game.run("press ButtonQuit\nuntil messagebox 60\nanswer ^YES\nuntil scene GridPicker 600\nframes 1\n");
  first = onScreen(game, "BoutonGrille1")->script<GridButton>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ButtonStatus, 1);
  EXPECT_EQ(textOf(game, "TextGrillesCommencees"), texts.text("^AFFICHAGE_NOMBRE_DE_GRILLES_COMMENCEES") + " 1");

  // Back in, finished: the button shows it solved with its best time.
  game.run("press BoutonGrille1\nuntil scene MainScene 120\nuntil playing 600\n");
  // A player takes a while over a grid: the clock runs for a minute first.
  std::string script = "wait 61\n";
  for (const auto& c : emptyCells(board(game)))
    script += cellCommand(c) + "press ButtonValue" + std::to_string(c["solution"].get<int>()) + "\n";
  game.run(script + "until messagebox 60\nanswer ^CONTINUE\nuntil scene GridPicker 600\nframes 1\n");
  first = onScreen(game, "BoutonGrille1")->script<GridButton>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ButtonStatus, 2);
  EXPECT_EQ(first->string1.substr(0, 5), "0:01:") << "the best time: " << first->string1;
  EXPECT_EQ(game.app->prefs().getInt("NombreDePartiesGagneesTotal", -1), 1);

  // The level picker opens on that season with the level blinking, and counts it once counted.
  game.run("press ButtonBack\nuntil scene LevelPicker 120\n");
  untilTheLevelsHaveSweptIn(game);
  LevelButton* level = onScreen(game, "BoutonNiveau2")->script<LevelButton>();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->clignotte);
  LevelButton* other = onScreen(game, "BoutonNiveau3")->script<LevelButton>();
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->clignotte);
  ASSERT_NE(level->message, nullptr);
  // One grid solved, none in progress.
  EXPECT_NE(level->message->text().find(texts.text("^FINISHED") + ": 1 "), std::string::npos) << level->message->text();

  game.run("key back\nuntil scene IntroScene 120\n");
  EXPECT_FALSE(game.app->engine().quitRequested());
}

}  // namespace
