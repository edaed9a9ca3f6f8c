// The level picker as a player meets it: back from the grid picker on the
// season last played, each level's solved and in-progress counts arriving
// after the first frame, a level press that opens the grid picker on that
// level, the blink of the level chosen last, and the season steps.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../board/sample_grids.h"
#include "app_fixture.h"
#include "board/grid_names.h"
#include "gridfiles/grid_files.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/text_table.h"
#include "screen_widgets.h"
#include "shell/level_button.h"
#include "shell/level_picker.h"
#include "shell/level_picker_logic.h"
#include "shell/start_script.h"

using testing_support::GameFixture;
using testing_support::onScreen;
using testing_support::textOf;

namespace {

// From the play screen to the grid picker, then its back button.
constexpr const char* kToLevelPicker =
    "until playing 600\npress ButtonQuit\nuntil messagebox 60\nanswer ^YES\nuntil scene GridPicker 600\n"
    "press ButtonBack\nuntil scene LevelPicker 600\n";

LevelPicker* picker(GameFixture& game) {
  platform::Widget* root = game.app->engine().screenRoot();
  return root ? root->script<LevelPicker>() : nullptr;
}

LevelButton* levelButton(GameFixture& game, int level) {
  platform::Widget* w = onScreen(game, "BoutonNiveau" + std::to_string(level));
  return w ? w->script<LevelButton>() : nullptr;
}

// Steps one frame at a time until `done` holds, at most `maxFrames` frames.
bool stepUntil(GameFixture& game, const std::function<bool()>& done, int maxFrames = 600) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (done()) return true;
    game.run("frames 1\n");
  }
  return done();
}

bool allCounted(GameFixture& game) {
  LevelPicker* p = picker(game);
  if (!p || p->levelButtons().empty()) return false;
  for (const LevelButton* b : p->levelButtons())
    if (b->computing) return false;
  return true;
}

BinaryGrid finishedGrid() {
  BinaryGrid g;
  g.init(9, 9);
  g.sizeX = 9;
  g.sizeY = 9;
  g.duration = 0;
  g.bestDuration = 312;
  g.finished = true;
  return g;
}

BinaryGrid gridInProgress() {
  BinaryGrid g = finishedGrid();
  g.duration = 30;
  g.bestDuration = 0;
  g.finished = false;
  return g;
}

int occurrences(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

constexpr const char* kRefused = "bytes are more than a grid record can be";

}  // namespace

// A long history is counted a few saved grids a frame, never more than the
// bound, the counts growing on the level's button as they come; a saved grid
// larger than any record is counted nowhere and said once.
TEST(LevelPickerScreen, ALongHistoryIsCountedAFewSavedGridsAFrame) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  platform::FileSystem& files = game.app->engine().files();
  const int inProgress = 2 * kSavedGridsReadPerFrame + 7, huge = 3;
  for (int grid = 100; grid < 100 + inProgress; ++grid)
    ASSERT_TRUE(writeBinaryGrid(files, files.dataFolder() + "/" + gridFileName(0, 4, grid), gridInProgress()));
  for (int grid = 300; grid < 300 + huge; ++grid)
    ASSERT_TRUE(writeBinaryGrid(files, files.dataFolder() + "/" + gridFileName(0, 4, grid),
                                deepened(gridInProgress(), 7000)));
  ASSERT_TRUE(writeBinaryGrid(files, files.dataFolder() + "/" + gridFileName(0, 2, 5), finishedGrid()));
  game.run(kToLevelPicker);
  platform::LogCapture log;
  ASSERT_EQ(game.one("scene")["scene"], "LevelPicker");
  auto& texts = game.app->text();
  LevelPicker* p = picker(game);
  ASSERT_NE(p, nullptr);

  // Each frame: the saved grids counted on every button, and those refused.
  auto looked = [&] {
    int n = occurrences(log.text(), kRefused);
    for (const LevelButton* b : p->levelButtons()) n += b->counts.grillesCommencees + b->counts.grillesFinies;
    return n;
  };
  int before = looked(), most = 0, frames = 0;
  bool partShown = false;
  while (!allCounted(game) && frames < 600) {
    game.run("frames 1\n");
    ++frames;
    const int now = looked();
    EXPECT_LE(now - before, kSavedGridsReadPerFrame) << "frame " << frames;
    most = std::max(most, now - before);
    before = now;
    LevelButton* level4 = levelButton(game, 4);
    if (level4->computing && level4->counts.grillesCommencees > 0) {
      // Part-way through: what is counted so far shows, the levels after wait their turn.
      partShown = true;
      EXPECT_EQ(level4->message->text(),
                levelCountsText(texts.text("^FINISHED"), texts.text("^IN_PROGRESS"), level4->counts));
      EXPECT_EQ(levelButton(game, 5)->message->text(), texts.text("^COMPUTING"));
    }
  }
  ASSERT_TRUE(allCounted(game));
  EXPECT_EQ(most, kSavedGridsReadPerFrame);
  EXPECT_TRUE(partShown);
  // The grid left on the way is one more in progress.
  EXPECT_EQ(levelButton(game, 4)->counts.grillesCommencees, inProgress + 1);
  EXPECT_EQ(levelButton(game, 4)->counts.grillesFinies, 0);
  EXPECT_EQ(levelButton(game, 2)->counts.grillesFinies, 1);
  for (int grid = 300; grid < 300 + huge; ++grid) EXPECT_EQ(occurrences(log.text(), gridFileName(0, 4, grid)), 1);
  EXPECT_EQ(occurrences(log.text(), kRefused), huge);

  // A season seen again keeps its counts: nothing is read twice.
  game.run("press ButtonSaisonUp\nframes 1\npress ButtonSaisonDown\nframes 3\n");
  EXPECT_TRUE(allCounted(game));
  EXPECT_EQ(levelButton(game, 4)->counts.grillesCommencees, inProgress + 1);
  EXPECT_EQ(occurrences(log.text(), kRefused), huge);
}

TEST(LevelPickerScreen, CountsEachLevelAfterTheFirstFrameAndOpensTheChosenLevel) {
  GameFixture game(GameFixture::Setup{"EN", "002-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  // A grid of the same level solved before, beside the one about to be left.
  platform::FileSystem& files = game.app->engine().files();
  ASSERT_TRUE(writeBinaryGrid(files, files.dataFolder() + "/002-04-00007.grid", finishedGrid()));
  game.run(kToLevelPicker);
  ASSERT_EQ(game.one("scene")["scene"], "LevelPicker");
  auto& texts = game.app->text();

  // The season played last, with both steps offered, its six levels and nothing blinking yet.
  EXPECT_EQ(textOf(game, "TextSaison"), texts.text("^PACK2_NAME"));
  EXPECT_TRUE(onScreen(game, "ButtonSaisonDown")->activeSelf());
  EXPECT_TRUE(onScreen(game, "ButtonSaisonUp")->activeSelf());
  LevelPicker* p = picker(game);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->levelButtons().size(), 6u);
  for (int level = 0; level <= 5; ++level) {
    LevelButton* b = levelButton(game, level);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->level, level);
    EXPECT_FALSE(b->clignotte) << level;
    EXPECT_EQ(b->TexteDuBouton->text(), texts.text(levelTitleKey(level)));
  }
  // The screen's first frame counts nothing; then one level a frame.
  for (const LevelButton* b : p->levelButtons()) {
    EXPECT_TRUE(b->computing) << b->level;
    EXPECT_EQ(b->message->text(), texts.text("^COMPUTING")) << b->level;
  }
  game.run("frames 1\n");
  EXPECT_FALSE(levelButton(game, 0)->computing);
  EXPECT_TRUE(levelButton(game, 5)->computing);

  ASSERT_TRUE(stepUntil(game, [&] { return allCounted(game); }));
  const std::string none = texts.text("^FINISHED") + ": 0  " + texts.text("^IN_PROGRESS") + ": 0";
  EXPECT_EQ(levelButton(game, 4)->message->text(),
            texts.text("^FINISHED") + ": 1  " + texts.text("^IN_PROGRESS") + ": 1");
  for (int level : {0, 3, 5}) EXPECT_EQ(levelButton(game, level)->message->text(), none) << level;
  // One of the level's twenty grids solved: a twentieth of the bar.
  platform::Widget* bar = onScreen(game, "BoutonNiveau4")->findDescendant("BarreRemplie");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_FLOAT_EQ(bar->anchorMax().x, 0.05f);
  EXPECT_FALSE(onScreen(game, "BoutonNiveau3")->findDescendant("BarreRemplie")->activeSelf());

  // Level 4 opens the grid picker of season 2, level 4.
  game.run("press BoutonNiveau4\nuntil scene GridPicker 600\nframes 1\n");
  StartScript* run = game.app->engine().findKept<StartScript>();
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->DerniereSaisonJouee, 2);
  EXPECT_EQ(run->DernierNiveauJoue, 4);
  EXPECT_EQ(run->TitreDeLaSaison, "^PACK2_NAME");
  EXPECT_EQ(run->ListeSaisons[2].leNiveauEnCours, 4);
  EXPECT_EQ(textOf(game, "TextAffichageNiveau"), texts.text("^Level04"));
  EXPECT_EQ(textOf(game, "TextSaison"), texts.text("^PACK2_NAME"));

  // Back again: season 2 is shown and level 4 blinks, alone. The screen
  // gives the device back its own sleep setting, whatever held it before.
  game.app->device().setScreenSleep(platform::ScreenSleep::NeverSleep);
  game.run("press ButtonBack\nuntil scene LevelPicker 600\n");
  EXPECT_EQ(game.app->device().screenSleep(), platform::ScreenSleep::SystemSetting);
  EXPECT_EQ(textOf(game, "TextSaison"), texts.text("^PACK2_NAME"));
  LevelButton* blinking = levelButton(game, 4);
  ASSERT_NE(blinking, nullptr);
  EXPECT_TRUE(blinking->clignotte);
  for (int level : {0, 1, 2, 3, 5}) EXPECT_FALSE(levelButton(game, level)->clignotte) << level;
  float lowest = 1, highest = 0;
  for (int frame = 0; frame < 16; ++frame) {
    game.run("frames 1\n");
    const float o = blinking->TexteDuBouton->opacity();
    EXPECT_FLOAT_EQ(o, kLevelBlink[static_cast<std::size_t>(blinking->counter % 16)]);
    lowest = std::min(lowest, o);
    highest = std::max(highest, o);
    EXPECT_FLOAT_EQ(levelButton(game, 3)->TexteDuBouton->opacity(), 1.0f);
  }
  EXPECT_FLOAT_EQ(lowest, 0.2f);
  EXPECT_FLOAT_EQ(highest, 1.0f);
}

TEST(LevelPickerScreen, SeasonsStepWithTheirLevelsAndTheEndsHideTheirButton) {
  GameFixture game(GameFixture::Setup{"EN", "000-00-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kToLevelPicker);
  auto& texts = game.app->text();
  LevelPicker* p = picker(game);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->nombreDeSaisons, 5);
  EXPECT_EQ(p->saison, 0);
  EXPECT_EQ(textOf(game, "TextSaison"), texts.text("^PACK0_NAME"));
  EXPECT_FALSE(onScreen(game, "ButtonSaisonDown")->activeSelf());
  EXPECT_TRUE(onScreen(game, "ButtonSaisonUp")->activeSelf());
  EXPECT_EQ(p->levelButtons().size(), 11u);

  platform::Widget* zone = onScreen(game, "ZoneChoixBoutons");
  auto* sweep = zone->script<LevelPickerScrollRect>();
  ASSERT_NE(sweep, nullptr);
  ASSERT_TRUE(zone->scroll);
  // The levels sweep in free, then spring back into place once the sweep is over.
  EXPECT_EQ(zone->scroll->movement, platform::ScrollMovement::Unrestricted);
  ASSERT_TRUE(stepUntil(game, [&] { return sweep->ready; }));
  EXPECT_GE(sweep->position, 1.2f);
  EXPECT_EQ(zone->scroll->movement, platform::ScrollMovement::Elastic);
  ASSERT_TRUE(stepUntil(game, [&] { return zone->normalizedScrollPosition().y == 1.0f; }));

  const struct {
    const char* title;
    int firstLevel, lastLevel, buttons;
  } seasons[] = {
      {"^PACK1_NAME", 0, 10, 11}, {"^PACK2_NAME", 0, 5, 6}, {"^PACK3_NAME", 6, 10, 5}, {"^PACK4_NAME", 7, 10, 4}};
  for (const auto& s : seasons) {
    game.run("press ButtonSaisonUp\nframes 1\n");
    SCOPED_TRACE(s.title);
    EXPECT_EQ(textOf(game, "TextSaison"), texts.text(s.title));
    ASSERT_EQ(p->levelButtons().size(), static_cast<std::size_t>(s.buttons));
    EXPECT_EQ(p->levelButtons().front()->level, s.firstLevel);
    EXPECT_EQ(p->levelButtons().back()->level, s.lastLevel);
    // The levels sweep in again from below.
    EXPECT_FALSE(sweep->ready);
    EXPECT_LT(sweep->position, 0.0f);
    EXPECT_LT(zone->normalizedScrollPosition().y, 0.0f);
    EXPECT_EQ(zone->scroll->movement, platform::ScrollMovement::Unrestricted);
    EXPECT_TRUE(onScreen(game, "ButtonSaisonDown")->activeSelf());
  }
  EXPECT_FALSE(onScreen(game, "ButtonSaisonUp")->activeSelf());
  // Season 4's four levels: two full rows.
  EXPECT_EQ(onScreen(game, "PanelQuiScrolle")->childCount(), 2u);

  for (int step = 0; step < 4; ++step) game.run("press ButtonSaisonDown\nframes 1\n");
  EXPECT_EQ(textOf(game, "TextSaison"), texts.text("^PACK0_NAME"));
  EXPECT_FALSE(onScreen(game, "ButtonSaisonDown")->activeSelf());
  EXPECT_TRUE(onScreen(game, "ButtonSaisonUp")->activeSelf());
  // The counts of a season seen before need no second count.
  EXPECT_TRUE(allCounted(game));
  EXPECT_EQ(levelButton(game, 0)->message->text(),
            texts.text("^FINISHED") + ": 0  " + texts.text("^IN_PROGRESS") + ": 1");

  // Rebuilding the season list keeps the season shown and makes its panel again.
  p->MessageSendToUpdateSeasonList();
  game.run("frames 1\n");
  EXPECT_EQ(p->saison, 0);
  EXPECT_EQ(textOf(game, "TextSaison"), texts.text("^PACK0_NAME"));
  EXPECT_EQ(p->levelButtons().size(), 11u);
  EXPECT_EQ(onScreen(game, "PanelQuiScrolle")->childCount(), 6u);

  game.run("key back\nuntil scene IntroScene 60\n");
  EXPECT_EQ(game.one("scene")["scene"], "IntroScene");
}
