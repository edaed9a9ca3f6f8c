// Two whole games in one process, their frames interleaved: each finds its
// own application object and plays its own grid.

#include "app_fixture.h"

using nlohmann::json;
using testing_support::GameFixture;

namespace {

json board(GameFixture& g) { return g.one("dump board")["board"]; }

std::vector<json> emptyCells(const json& b) {
  std::vector<json> out;
  for (const auto& c : b["cells"])
    if (c["type"] == 2 && c["value"] == 0) out.push_back(c);
  return out;
}

json cellAt(const json& b, int x, int y) {
  for (const auto& c : b["cells"])
    if (c["x"] == x && c["y"] == y) return c;
  return {};
}

}  // namespace

TEST(TwoGames, SideBySideEachPlaysItsOwnGrid) {
  const char* grids[2] = {"000-04-00001.grid", "000-00-00001.grid"};
  GameFixture a(GameFixture::Setup{"EN", grids[0], {}});
  GameFixture b(GameFixture::Setup{"FR", grids[1], {}});
  ASSERT_TRUE(a.started) << a.startError;
  ASSERT_TRUE(b.started) << b.startError;
  GameFixture* games[2] = {&a, &b};

  for (int frame = 0; frame < 90; ++frame)
    for (GameFixture* g : games) g->run("frames 1\n");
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
      games[i]->run("cell " + std::to_string(c["x"].get<int>()) + " " + std::to_string(c["y"].get<int>()) + "\n");
      games[i]->run("press ButtonValue" + std::to_string(c["solution"].get<int>()) + "\nframes 1\n");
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
    EXPECT_EQ(games[i]->one("dump undo")["undo"]["UndoList"].size(), 3u);
  }
}
