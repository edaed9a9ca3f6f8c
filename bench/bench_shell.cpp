// The shell's costs: the start-up sequence to the first frame of the title
// screen (target under 25 ms), in the game's own process from a new
// application object, on a first start with an empty data folder and on a
// later start, and as a player's start, the whole game binary from its launch
// (shared libraries, assets, the headless front end) to the title and out
// again; and the grid picker's creation, with its counts and fifteen buttons,
// for a level with 500 saved grids in the data folder (target under 30 ms).
// The data folder is put in memory (/dev/shm when there is one) so the
// numbers are the game's work, not the disk's.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench_games.h"
#include "board/grid_names.h"
#include "gridfiles/grid_files.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "shell/start_script.h"

extern char** environ;

namespace {

using bench_games::benchFolder;
using bench_games::headlessOptions;
using bench_games::stepToTheTitle;

void startToTheTitle(benchmark::State& state, bool firstStart) {
  platform::Log::setEnabled(false);
  const std::filesystem::path data = benchFolder(firstStart ? "first" : "later");
  std::filesystem::remove_all(data);
  if (!firstStart) {
    auto once = std::make_unique<GameApp>(headlessOptions(data));
    std::string error;
    if (!once->start(error) || !stepToTheTitle(*once)) {
      state.SkipWithError("the game did not reach its title screen");
      return;
    }
  }
  for (auto _ : state) {
    if (firstStart) {
      state.PauseTiming();
      std::filesystem::remove_all(data);
      state.ResumeTiming();
    }
    auto app = std::make_unique<GameApp>(headlessOptions(data));
    std::string error;
    if (!app->start(error) || !stepToTheTitle(*app)) {
      state.SkipWithError("the game did not reach its title screen");
      break;
    }
    // Closing the game is not part of its start.
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(data);
}

void BM_StartUpToTheTitlesFirstFrame_FirstStart(benchmark::State& state) { startToTheTitle(state, true); }
BENCHMARK(BM_StartUpToTheTitlesFirstFrame_FirstStart)->Unit(benchmark::kMillisecond);

void BM_StartUpToTheTitlesFirstFrame_LaterStart(benchmark::State& state) { startToTheTitle(state, false); }
BENCHMARK(BM_StartUpToTheTitlesFirstFrame_LaterStart)->Unit(benchmark::kMillisecond);

void BM_GameBinaryLaunchToTheTitle(benchmark::State& state) {
#ifdef WENDRIP_GAME_BINARY
  const std::filesystem::path data = benchFolder("launch");
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  const std::string script = (data / "title.txt").string();
  std::ofstream(script) << "until scene IntroScene 600\n";
  std::vector<std::string> args = {WENDRIP_GAME_BINARY, "--headless", "--data-dir", data.string(), "--script", script};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game binary did not reach its title screen");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  std::filesystem::remove_all(data);
#else
  state.SkipWithError("this build has no game binary");
#endif
}
BENCHMARK(BM_GameBinaryLaunchToTheTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

// The grid picker built again and again for a level whose every grid is saved
// in the data folder, a third of them finished and the rest in progress.
void pickerCreation(benchmark::State& state, const std::filesystem::path& data, int season, int level, int saved) {
  GameApp app(headlessOptions(data));
  std::string error;
  if (!app.start(error) || !stepToTheTitle(app)) {
    state.SkipWithError("the game did not reach its title screen");
    return;
  }
  platform::FileSystem& files = app.engine().files();
  for (int grid = 0; grid < saved; ++grid) {
    const std::string name = gridFileName(season, level, grid);
    GridReadResult read = readBinaryGrid(files, files.assetFolder() + "/" + name);
    if (read.status != GridReadStatus::Ok) {
      state.SkipWithError(("the asset grid " + name + " does not read").c_str());
      return;
    }
    read.grid.duration = grid % 3 == 0 ? 0.0f : 61.5f;
    read.grid.bestDuration = grid % 3 == 0 ? 250.0f : 0.0f;
    if (!writeBinaryGrid(files, files.dataFolder() + "/" + name, read.grid)) {
      state.SkipWithError("a saved grid could not be written");
      return;
    }
  }
  StartScript* run = app.engine().findKept<StartScript>();
  if (!run) {
    state.SkipWithError("no application object");
    return;
  }
  run->DerniereSaisonJouee = season;
  run->DernierNiveauJoue = level;
  for (auto _ : state) {
    // The screen is built and its controller starts in the next step.
    if (!app.engine().loadScreen("GridPicker")) {
      state.SkipWithError("the grid picker did not load");
      break;
    }
    app.engine().step(1.0f / 60);
  }
}

void BM_GridPickerCreationWith500SavedGrids(benchmark::State& state) {
  platform::Log::setEnabled(false);
  const std::filesystem::path data = benchFolder("picker");
  std::filesystem::remove_all(data);
  pickerCreation(state, data, 0, 2, 500);
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_GridPickerCreationWith500SavedGrids)->Unit(benchmark::kMillisecond);

}  // namespace
