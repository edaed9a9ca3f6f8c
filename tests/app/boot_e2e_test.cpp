// The whole stack, as a player goes: start, title screen, quit question.

#include "app_fixture.h"

using testing_support::GameFixture;

namespace {

nlohmann::json last(const std::vector<nlohmann::json>& lines) {
  return lines.empty() ? nlohmann::json() : lines.back();
}

}  // namespace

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

TEST(Boot, QuitAsksFirstAndTheAnswerIsHonoured) {
  GameFixture game("FR");
  ASSERT_TRUE(game.started) << game.startError;
  int status = 0;
  auto out = game.run(
      "until scene IntroScene 600\n"
      "press ButtonQuitPressed   # bound operation names the button\n"
      "until messagebox 600\n"
      "dump messagebox\n"
      "answer ^NO\n"
      "frames 30\n"
      "dump messagebox\n"
      "press ButtonQuit\n"
      "until messagebox 600\n"
      "answer ^YES\n"
      "scene\n",
      &status);
  EXPECT_EQ(status, 0);
  const auto& box = out[3]["messagebox"];
  ASSERT_TRUE(box.is_object());
  EXPECT_EQ(box["title"], game.app->text().text("^QUIT"));
  EXPECT_EQ(box["buttons"], nlohmann::json({game.app->text().text("^YES"), game.app->text().text("^NO")}));
  EXPECT_EQ(out[4]["caption"], game.app->text().text("^NO"));
  EXPECT_TRUE(out[6]["messagebox"].is_null());
  EXPECT_TRUE(game.app->engine().quitRequested());
  // The script stops at the quit: nothing runs after it.
  EXPECT_EQ(last(out)["cmd"], "answer");
}

TEST(Boot, BackKeyOnTheTitleQuitsAndPauseSavesThePreferences) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.app->prefs().setInt("LaunchCount", 3);
  auto out = game.run("until scene IntroScene 600\napp pause\napp resume\nkey back\nframes 1\n");
  EXPECT_TRUE(game.app->engine().quitRequested());
  // The pause wrote the store to its file.
  platform::FilePreferenceStore reread((game.dataDir / GameApp::kPreferenceFile).string());
  EXPECT_EQ(reread.getInt("LaunchCount", 0), 3);
}
