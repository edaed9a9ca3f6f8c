// A long-time player's history: 5 500 saved grids, every grid of the eleven
// levels of season 0, in a temporary data folder on the disk. The level
// picker counts them a few a frame and the grid picker the 500 of its level;
// each frame of a whole count is timed on its own, and the longest is
// reported beside the mean (target: no counting frame over 8 ms, release).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game.h"
#include "bench_games.h"
#include "board/grid_names.h"
#include "shell/grid_picker.h"
#include "shell/grid_picker_logic.h"
#include "shell/level_button.h"
#include "shell/level_picker.h"
#include "shell/start_script.h"

namespace {

constexpr int kLevels = 11;
constexpr int kGridsPerLevel = 500;

struct LongHistory {
  std::filesystem::path data;
  std::unique_ptr<GameApp> app;
  bool ready = false;

  LongHistory() {
    data = std::filesystem::temp_directory_path() / ("wendrip-bench-history-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::error_code error;
    for (int level = 0; level < kLevels; ++level) {
      // A grid file of the level is what its saved grids look like: a record of about a kilobyte.
      const std::filesystem::path source = std::filesystem::path(WENDRIP_ASSET_DIR) / gridFileName(0, level, 0);
      for (int grid = 0; grid < kGridsPerLevel; ++grid)
        if (!std::filesystem::copy_file(source, data / gridFileName(0, level, grid), error)) return;
    }
    app = std::make_unique<GameApp>(bench_games::headlessOptions(data));
    std::string why;
    ready = app->start(why) && bench_games::stepToTheTitle(*app);
  }
  ~LongHistory() {
    app.reset();
    std::filesystem::remove_all(data);
  }
};

// Frames timed one by one: the longest and the sum.
struct FrameTimes {
  double longestMs = 0, totalMs = 0;
  long frames = 0;
  template <class F>
  void time(F&& frame) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    longestMs = std::max(longestMs, ms);
    totalMs += ms;
    ++frames;
  }
  void report(benchmark::State& state, long visits) const {
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["mean_frame_ms"] = frames ? totalMs / static_cast<double>(frames) : 0;
    state.counters["frames_a_visit"] = visits ? static_cast<double>(frames) / static_cast<double>(visits) : 0;
  }
};

// From the screen's swap to the last level counted, every frame.
void BM_LevelPickerCountingFramesWith5500SavedGrids(benchmark::State& state) {
  LongHistory history;
  if (!history.ready) {
    state.SkipWithError("the game did not reach the title screen");
    return;
  }
  platform::Engine& engine = history.app->engine();
  FrameTimes times;
  long visits = 0;
  for (auto _ : state) {
    if (!engine.loadScreen("LevelPicker")) {
      state.SkipWithError("no level picker");
      return;
    }
    LevelPicker* picker = nullptr;
    auto counting = [&] {
      if (!picker) return true;
      for (const LevelButton* b : picker->levelButtons())
        if (b->computing) return true;
      return false;
    };
    for (int frame = 0; frame < 10000 && counting(); ++frame) {
      times.time([&] { engine.step(1.0f / 60); });
      if (!picker) picker = engine.screenRoot() ? engine.screenRoot()->script<LevelPicker>() : nullptr;
    }
    ++visits;
    int counted = 0;
    for (const LevelButton* b : picker ? picker->levelButtons() : std::vector<LevelButton*>{})
      counted += b->counts.grillesCommencees + b->counts.grillesFinies;
    if (counted != kLevels * kGridsPerLevel) {
      state.SkipWithError("the saved grids were not all counted");
      return;
    }
  }
  times.report(state, visits);
}
BENCHMARK(BM_LevelPickerCountingFramesWith5500SavedGrids)->Unit(benchmark::kMillisecond)->Iterations(5);

// The grid picker of a level of 500 saved grids, from its first frame (the
// screen built, its page read, the first of the count) to the count's end.
void BM_GridPickerCountingFramesWith5500SavedGrids(benchmark::State& state) {
  LongHistory history;
  if (!history.ready) {
    state.SkipWithError("the game did not reach the title screen");
    return;
  }
  platform::Engine& engine = history.app->engine();
  StartScript* run = engine.findKept<StartScript>();
  if (!run) {
    state.SkipWithError("no application object");
    return;
  }
  run->DerniereSaisonJouee = 0;
  run->DernierNiveauJoue = 4;
  FrameTimes times;
  long visits = 0;
  for (auto _ : state) {
    if (!engine.loadScreen("GridPicker")) {
      state.SkipWithError("no grid picker");
      return;
    }
    GridPicker* picker = nullptr;
    auto counted = [&] { return picker ? picker->grillesCommencees + picker->grillesFinies : 0; };
    for (int frame = 0; frame < 10000 && counted() < kGridsPerLevel; ++frame) {
      times.time([&] { engine.step(1.0f / 60); });
      if (!picker) picker = engine.screenRoot() ? engine.screenRoot()->script<GridPicker>() : nullptr;
    }
    ++visits;
    if (counted() != kGridsPerLevel) {
      state.SkipWithError("the saved grids were not all counted");
      return;
    }
  }
  times.report(state, visits);
}
BENCHMARK(BM_GridPickerCountingFramesWith5500SavedGrids)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
