// The whole stack, as a player goes: start, title screen, quit question.

#include "app_fixture.h"

using testing_support::GameFixture;

namespace {

nlohmann::json last(const std::vector<nlohmann::json>& lines) { return lines.empty() ? nlohmann::json() : lines.back(); }

}  // namespace

TEST(Boot, StartScreenKeepsTheApplicationObjectAndMovesToTheTitle) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  auto out = game.run("frames 1\nscene\nframes 3\nscene\ndump tree\n");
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
      "frames 4\n"
      "press ButtonQuitPressed   # bound operation names the button\n"
      "frames 12\n"
      "dump messagebox\n"
      "answer ^NO\n"
      "frames 30\n"
      "dump messagebox\n"
      "press ButtonQuit\n"
      "frames 12\n"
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
  auto out = game.run("frames 4\napp pause\napp resume\nkey back\nframes 1\n");
  EXPECT_TRUE(game.app->engine().quitRequested());
  // The pause wrote the store to its file.
  platform::FilePreferenceStore reread((game.dataDir / GameApp::kPreferenceFile).string());
  EXPECT_EQ(reread.getInt("LaunchCount", 0), 3);
}

TEST(Driver, ErrorsNameTheScriptLineAndStopTheRun) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  struct Case {
    const char* script;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"frames 2\nfly away\n", 2, "unknown command \"fly\""},
      {"frames 4\npress NoSuchWidget\n", 2, "no widget or button \"NoSuchWidget\""},
      {"# comment\n\nframes x\n", 3, "frames takes a count"},
      {"answer ^YES\n", 1, "no message box is open"},
      {"dump board\n", 1, "nothing to dump as \"board\""},
      {"now 2026-13-01T00:00:00\n", 1, "now takes a local time"},
      {"key enter\n", 1, "key takes back or space"},
  };
  for (const auto& c : cases) {
    int status = 0;
    auto out = game.run(c.script, &status);
    EXPECT_EQ(status, 1) << c.script;
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(last(out)["line"], c.line) << c.script;
    std::string error = last(out).value("error", "");
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find("test:" + std::to_string(c.line)), std::string::npos) << error;
  }
}
