// Two whole games in one process, their frames interleaved: each finds its
// own application object and plays its own grid.

#include "board_json.h"

using nlohmann::json;
using namespace testing_support;

TEST(TwoGames, SideBySideEachPlaysItsOwnGrid) {
  const char* grids[2] = {"000-04-00001.grid", "000-00-00001.grid"};
  GameFixture a(GameFixture::Setup{"EN", grids[0], {}});
  GameFixture b(GameFixture::Setup{"FR", grids[1], {}});
  ASSERT_TRUE(a.started) << a.startError;
  ASSERT_TRUE(b.started) << b.startError;
  GameFixture* games[2] = {&a, &b};

  // Frames in turn until both boards are in play; a game that never gets
  // there fails the frame limit.
  auto playing = [](GameFixture& g) {
    int status = 0;
    g.run("until playing 0\n", &status);
    return status == 0;
  };
  int frame = 0;
  for (; frame < 600 && !(playing(a) && playing(b)); ++frame)
    for (GameFixture* g : games) g->run("frames 1\n");
  ASSERT_LT(frame, 600);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(games[i]->one("scene")["scene"], "MainScene") << grids[i];
    json bd = board(*games[i]);
    EXPECT_EQ(bd["NameOfTheCurrentFile"], grids[i]);
    EXPECT_TRUE(bd["boardCreated"]);
    EXPECT_FALSE(bd["timerInPause"]);
  }

  // Three digits each, one command at a time in turn.
  std::vector<json> todo[2] = {emptyCells(board(a)), emptyCells(board(b))};
  json before[2] = {board(a), board(b)};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 2; ++i) {
      ASSERT_GT(todo[i].size(), 3u);
      const json& c = todo[i][k];
      games[i]->run(cellCommand(c) + "press ButtonValue" + std::to_string(c["solution"].get<int>()) + "\nframes 1\n");
    }

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(grids[i]);
    json after = board(*games[i]);
    int changed = 0;
    for (const auto& c : before[i]["cells"]) {
      json now = cellAt(after, c["x"], c["y"]);
      if (now["value"] != c["value"]) ++changed;
    }
    EXPECT_EQ(changed, 3);  // its own three digits, none of the other game's
    for (int k = 0; k < 3; ++k) {
      const json& c = todo[i][k];
      EXPECT_EQ(cellAt(after, c["x"], c["y"])["value"], c["solution"]);
    }
    EXPECT_EQ(undoSteps(*games[i]), 3u);
  }
}
