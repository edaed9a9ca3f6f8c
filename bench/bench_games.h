#pragma once
// What the benchmarks that run a whole headless game share: a data folder of
// their own (in memory where the system has it), the options of a quiet
// headless run, and the steps to the title screen.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game.h"
#include "app/options.h"
#include "platform/engine.h"

namespace bench_games {

inline std::filesystem::path benchFolder(const std::string& name) {
  std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm"
                                                                   : std::filesystem::temp_directory_path();
  return base / ("wendrip-bench-" + name + "-" + std::to_string(::getpid()));
}

// Headless, on the built assets and this data folder, with a fixed seed; a
// grid to open at start when one is named.
inline Options headlessOptions(const std::filesystem::path& data, const std::string& grid = {}) {
  Options o;
  o.headless = true;
  o.assetDir = WENDRIP_ASSET_DIR;
  o.dataDir = data.string();
  o.grid = grid;
  o.seed = 1;
  return o;
}

// Steps until the title screen has been on display for one frame; false
// when it never comes.
inline bool stepToTheTitle(GameApp& app) {
  for (int i = 0; i < 600; ++i) {
    app.engine().step(1.0f / 60);
    if (app.engine().screenName() == "IntroScene") return true;
  }
  return false;
}

}  // namespace bench_games
