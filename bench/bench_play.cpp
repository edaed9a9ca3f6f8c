// The play screen's costs on a real grid of the catalogue: the per-frame
// step with nothing to redraw, the whole frame of a still window (the engine's
// step and the check that the picture did not change, with no drawing), the
// redraw of all 81 cells, and opening a grid
// from the asset folder to a ready board (copy, decode, pre-fill) before any
// widget exists; the help zone's refresh with the blocking highlights on a
// full board (target under 20 us), and the hint on an empty board of a
// level-10 grid (under 50 us). The data folder is put in memory (/dev/shm when there is
// one) so the numbers are the game's work, not the disk's flush.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/game.h"
#include "bench_games.h"
#include "play/main_scene.h"

namespace {

struct OpenGrid {
  std::filesystem::path data;
  std::unique_ptr<GameApp> app;
  MainScene* scene = nullptr;

  explicit OpenGrid(const std::string& grid) {
    data = bench_games::benchFolder("play");
    std::filesystem::remove_all(data);
    app = std::make_unique<GameApp>(bench_games::headlessOptions(data, grid));
    std::string error;
    if (!app->start(error)) return;
    for (int i = 0; i < 200 && !(scene && scene->boardCreated() && !scene->timerInPause); ++i) {
      app->engine().step(1.0f / 60);
      scene = MainScene::current(app->engine());
    }
  }
  ~OpenGrid() {
    app.reset();
    std::filesystem::remove_all(data);
  }
};

void BM_PlayFrameNothingChanged(benchmark::State& state) {
  OpenGrid g("000-04-00001.grid");
  if (!g.scene) {
    state.SkipWithError("the grid did not open");
    return;
  }
  for (auto _ : state) g.scene->update();
}
BENCHMARK(BM_PlayFrameNothingChanged);

void BM_StillWindowFrame(benchmark::State& state) {
  OpenGrid g("000-04-00001.grid");
  if (!g.scene) {
    state.SkipWithError("the grid did not open");
    return;
  }
  platform::Engine& engine = g.app->engine();
  engine.pictureChanged();
  int changed = 0;
  for (auto _ : state) {
    engine.step(1.0f / 60);
    changed += engine.pictureChanged() ? 1 : 0;
  }
  state.counters["changed"] = benchmark::Counter(changed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StillWindowFrame);

void BM_RedrawAll81Cells(benchmark::State& state) {
  OpenGrid g("000-04-00001.grid");
  if (!g.scene) {
    state.SkipWithError("the grid did not open");
    return;
  }
  for (auto _ : state) {
    for (std::int32_t x = 0; x < 9; ++x)
      for (std::int32_t y = 0; y < 9; ++y) g.scene->model.Board.at(x, y).modified = true;
    g.scene->model.GridModified = true;
    g.scene->update();
  }
}
BENCHMARK(BM_RedrawAll81Cells);

void BM_OpenGridToReadyBoard(benchmark::State& state) {
  OpenGrid g("000-00-00001.grid");
  if (!g.scene) {
    state.SkipWithError("the grid did not open");
    return;
  }
  for (auto _ : state) g.scene->LoadGrid("000-00-00002.grid");
}
BENCHMARK(BM_OpenGridToReadyBoard);

void BM_UpdateHelpZoneFullBoard(benchmark::State& state) {
  OpenGrid g("000-04-00001.grid");
  if (!g.scene) {
    state.SkipWithError("the grid did not open");
    return;
  }
  // Every cell holds its digit, so the selected one lights its 20 neighbours.
  for (std::int32_t x = 0; x < 9; ++x)
    for (std::int32_t y = 0; y < 9; ++y) g.scene->model.Board.at(x, y).value = g.scene->model.Board.at(x, y).solution;
  g.scene->screen.Selected = {4, 4};
  for (auto _ : state) g.scene->UpdateHelpZone();
}
BENCHMARK(BM_UpdateHelpZoneFullBoard);

void BM_HintOnAnEmptyLevel10Board(benchmark::State& state) {
  OpenGrid g("000-10-00000.grid");
  if (!g.scene) {
    state.SkipWithError("the grid did not open");
    return;
  }
  // Each round takes the hint back: the board is empty again, the history too.
  MainScene& s = *g.scene;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.FindAnAdvice());
    state.PauseTiming();
    for (std::int32_t x = 0; x < 9; ++x)
      for (std::int32_t y = 0; y < 9; ++y)
        if (s.model.Board.at(x, y).rang != kRangDonne) s.model.Board.at(x, y).value = 0;
    s.model.UndoList.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HintOnAnEmptyLevel10Board);

}  // namespace
