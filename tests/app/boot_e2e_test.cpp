// The whole stack, as a player goes: start, title screen, the back key.

#include "app_fixture.h"

using testing_support::GameFixture;

TEST(Boot, StartScreenKeepsTheApplicationObjectAndMovesToTheTitle) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  auto out = game.run("frames 1\nscene\nuntil scene IntroScene 600\nscene\ndump tree\n");
  EXPECT_EQ(out[1]["scene"], "StartScene");
  EXPECT_EQ(out[3]["scene"], "IntroScene");
  const auto& kept = out[4]["tree"]["kept"];
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["name"], "Application");
}

TEST(Boot, BackKeyOnTheTitleQuitsAndPauseSavesThePreferences) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.app->prefs().setInt("LaunchCount", 3);
  auto out = game.run("until scene IntroScene 600\napp pause\napp resume\nkey back\nframes 1\n");
  // The title screen quits a quarter of a second after the key, not at once.
  EXPECT_FALSE(game.app->engine().quitRequested());
  game.run("wait 0.3\n");
  EXPECT_TRUE(game.app->engine().quitRequested());
  // The pause wrote the store to its file.
  platform::FilePreferenceStore reread((game.dataDir / GameApp::kPreferenceFile).string());
  EXPECT_EQ(reread.getInt("LaunchCount", 0), 3);
}
