// The level picker's costs with 500 saved grids in one level of the season it
// opens on: its first frame (the screen swapped in, its rows and eleven level
// buttons made, every button saying it is counting) stays as cheap as with no
// saved grid at all, since the counts come later, a few saved grids a frame;
// the count of the full level in one go is measured beside it (target: a
// first frame under 1 ms release either way, the whole count under 16 ms, the
// length of one frame at 60 per second; the counting frames themselves are
// bench_history's). The data folder is put in
// memory (/dev/shm when there is one) so the numbers are the game's work, not
// the disk's.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game.h"
#include "bench_games.h"
#include "board/grid_names.h"
#include "shell/grid_picker_logic.h"
#include "shell/level_button.h"
#include "shell/level_picker.h"

namespace {

struct SavedLevel {
  std::filesystem::path data;
  std::unique_ptr<GameApp> app;
  bool ready = false;

  // `saved` saved grids of season 0, level 4, copied from a grid file of that level.
  explicit SavedLevel(int saved) {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm"
                                                                     : std::filesystem::temp_directory_path();
    data = base / ("wendrip-bench-levels-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::filesystem::path source = std::filesystem::path(WENDRIP_ASSET_DIR) / gridFileName(0, 4, 0);
    std::error_code error;
    for (int grid = 0; grid < saved; ++grid)
      if (!std::filesystem::copy_file(source, data / gridFileName(0, 4, grid), error)) return;
    app = std::make_unique<GameApp>(bench_games::headlessOptions(data));
    std::string why;
    ready = app->start(why) && bench_games::stepToTheTitle(*app);
  }
  ~SavedLevel() {
    app.reset();
    std::filesystem::remove_all(data);
  }

  // The screen's first frame; false when it is not the level picker still
  // counting every level.
  bool firstFrame() {
    platform::Engine& engine = app->engine();
    if (!engine.loadScreen("LevelPicker")) return false;
    engine.step(1.0f / 60);
    platform::Widget* root = engine.screenRoot();
    auto* picker = root ? root->script<LevelPicker>() : nullptr;
    if (!picker || picker->levelButtons().size() != 11) return false;
    for (const LevelButton* button : picker->levelButtons())
      if (!button->computing) return false;
    return true;
  }
};

void levelPickerFirstFrame(benchmark::State& state, int saved) {
  SavedLevel level(saved);
  if (!level.ready) {
    state.SkipWithError("the game did not reach the title screen");
    return;
  }
  for (auto _ : state)
    if (!level.firstFrame()) {
      state.SkipWithError("the level picker's first frame counted or was not shown");
      return;
    }
}

void BM_LevelPickerFirstFrameWith500SavedGrids(benchmark::State& state) { levelPickerFirstFrame(state, 500); }
BENCHMARK(BM_LevelPickerFirstFrameWith500SavedGrids)->Unit(benchmark::kMillisecond);

void BM_LevelPickerFirstFrameWithNoSavedGrid(benchmark::State& state) { levelPickerFirstFrame(state, 0); }
BENCHMARK(BM_LevelPickerFirstFrameWithNoSavedGrid)->Unit(benchmark::kMillisecond);

// The count of the level of 500 saved grids in one go.
void BM_LevelPickerCountOfA500GridLevel(benchmark::State& state) {
  SavedLevel level(500);
  if (!level.ready) {
    state.SkipWithError("the game did not reach the title screen");
    return;
  }
  const platform::FileSystem& files = level.app->engine().files();
  for (auto _ : state) {
    const SavedGridCounts counts = countSavedGrids(files, 0, 4);
    if (counts.grillesCommencees + counts.grillesFinies != 500) {
      state.SkipWithError("the saved grids were not all counted");
      return;
    }
  }
}
BENCHMARK(BM_LevelPickerCountOfA500GridLevel)->Unit(benchmark::kMillisecond);

}  // namespace
