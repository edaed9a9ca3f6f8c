// What the play screen does around the player's changes, through the real
// game: the grid timer's ceiling, the save when the app is closed, the undo
// step each key leaves, and the captions that come back with a new history.

#include "board_json.h"
#include "play/main_scene.h"
#include "play/play_scripts.h"

using nlohmann::json;
using namespace testing_support;

namespace {

constexpr const char* kGrid = "000-04-00001.grid";
constexpr const char* kOpen = "until playing 600\n";

// The captions of the command bar's buttons that are always shown (the clean
// button's comes and goes with red pencil marks, and shows itself as it comes).
std::vector<const Subtitles*> captions(GameFixture& g) {
  std::vector<const Subtitles*> out;
  auto walk = [&out](auto& self, const platform::Widget& w) -> void {
    if (const auto* s = w.script<Subtitles>(); s && s->nomDuBouton != "ButtonClean") out.push_back(s);
    for (const auto& child : w.children()) self(self, *child);
  };
  if (MainScene* scene = MainScene::current(g.app->engine())) walk(walk, scene->widget());
  return out;
}

// Every one of them shown at that alpha.
bool allCaptionsAt(GameFixture& g, float alpha) {
  auto list = captions(g);
  for (const Subtitles* s : list)
    if (std::abs(s->alpha - alpha) > 1e-4f) return false;
  return list.size() >= 5;  // undo, eraser, help, reset, quit
}

}  // namespace

TEST(PlayScreenEffects, TheGridTimerNeverShowsTwentyHours) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  MainScene* scene = MainScene::current(game.app->engine());
  ASSERT_NE(scene, nullptr);
  ASSERT_FALSE(scene->timerInPause);
  // A grid played for 20 hours less a hundredth of a second.
  scene->timeElapsedSinceStartOfTheGrid = 71999.99f;
  for (int second = 0; second < 3; ++second) {
    game.run("wait 1\n");
    float t = board(game)["timeElapsedSinceStartOfTheGrid"];
    EXPECT_GE(t, 71999.5f);
    EXPECT_LT(t, 72000.0f);
    EXPECT_EQ(game.one("dump widget Chrono")["widget"]["text"], "19:59:59");
  }
}

TEST(PlayScreenEffects, ClosingTheAppSavesTheGrid) {
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("wendrip-quit-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  json entered;
  {
    GameFixture game(GameFixture::Setup{"EN", kGrid, data});
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kOpen);
    entered = emptyCells(board(game))[0];
    game.run(cellCommand(entered) + "press ButtonValue" + std::to_string(entered["solution"].get<int>()) +
             "\npress ButtonSupp4\napp quit\n");
    EXPECT_TRUE(game.app->engine().quitRequested());
  }
  ASSERT_TRUE(std::filesystem::exists(data / kGrid));
  GameFixture again(GameFixture::Setup{"EN", kGrid, data});
  ASSERT_TRUE(again.started) << again.startError;
  again.run(kOpen);
  json c = cellAt(board(again), entered["x"], entered["y"]);
  EXPECT_EQ(c["value"], entered["solution"]);
  EXPECT_EQ(c["suppositions"], 1u << 3);
  std::filesystem::remove_all(data);
}

TEST(PlayScreenEffects, EachKeyLeavesOneUndoStepThatUndoTakesBack) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  json c = emptyCells(board(game))[0];
  int x = c["x"], y = c["y"];
  game.run(cellCommand(c));
  const struct {
    const char* key;
    std::int32_t value;
    std::uint32_t marks;
  } presses[] = {
      {"ButtonSupp3", 0, 0x4}, {"ButtonSupp8", 0, 0x84}, {"ButtonValue6", 6, 0x84}, {"ButtonEraser", 0, 0x84}};
  for (std::size_t i = 0; i < std::size(presses); ++i) {
    SCOPED_TRACE(presses[i].key);
    game.run(std::string("press ") + presses[i].key + "\nframes 1\n");
    EXPECT_EQ(undoSteps(game), i + 1);
    json now = cellAt(board(game), x, y);
    EXPECT_EQ(now["value"], presses[i].value);
    EXPECT_EQ(now["suppositions"], presses[i].marks);
  }
  // Undone one at a time, back to the empty cell.
  for (std::size_t i = std::size(presses); i-- > 0;) {
    json expected = i == 0 ? json{{"value", 0}, {"suppositions", 0}}
                           : json{{"value", presses[i - 1].value}, {"suppositions", presses[i - 1].marks}};
    game.run("press ButtonUndo\nframes 1\n");
    json now = cellAt(board(game), x, y);
    EXPECT_EQ(now["value"], expected["value"]) << i;
    EXPECT_EQ(now["suppositions"], expected["suppositions"]) << i;
  }
  EXPECT_EQ(undoSteps(game), 0u);
}

TEST(PlayScreenEffects, TheCaptionsShowAgainWithTheFirstStepOfANewHistory) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  // Shown when the screen opens, gone 2.5 s and some 60 frames later.
  game.run("wait 4\n");
  ASSERT_TRUE(allCaptionsAt(game, 0));
  json c = emptyCells(board(game))[0];
  game.run(cellCommand(c) + "press ButtonSupp1\nframes 1\n");
  EXPECT_TRUE(allCaptionsAt(game, Subtitles::kShownAlpha));
  // A second step on a history that holds one: they stay faded.
  game.run("wait 4\npress ButtonSupp2\nframes 1\n");
  EXPECT_TRUE(allCaptionsAt(game, 0));
  // Undone to an empty history, the next step is a first step again.
  game.run("press ButtonUndo\npress ButtonUndo\nframes 1\n");
  ASSERT_EQ(undoSteps(game), 0u);
  EXPECT_TRUE(allCaptionsAt(game, 0));
  game.run("press ButtonValue1\nframes 1\n");
  EXPECT_TRUE(allCaptionsAt(game, Subtitles::kShownAlpha));
}
