#pragma once
// The whole game on a fresh data folder, driven by command scripts.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "app/headless_run.h"

namespace testing_support {

class GameFixture {
 public:
  explicit GameFixture(std::string lang = "EN") {
    dataDir = std::filesystem::temp_directory_path() /
              ("wendrip-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::remove_all(dataDir);
    Options o;
    o.headless = true;
    o.assetDir = WENDRIP_ASSET_DIR;
    o.dataDir = dataDir.string();
    o.lang = std::move(lang);
    o.seed = 1;
    app = std::make_unique<GameApp>(o);
    std::string error;
    started = app->start(error);
    startError = error;
  }
  ~GameFixture() {
    app.reset();
    std::filesystem::remove_all(dataDir);
  }

  // Runs script lines; returns every JSON line printed, and the exit status.
  std::vector<nlohmann::json> run(const std::string& script, int* status = nullptr) {
    std::istringstream in(script);
    std::ostringstream out;
    platform::ScriptDriver driver(app->engine(), 1.0f / 60.0f, driverHooks(*app, nullptr), out);
    int s = driver.run(in, "test");
    if (status) *status = s;
    std::vector<nlohmann::json> lines;
    std::istringstream got(out.str());
    std::string line;
    while (std::getline(got, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  static int& counter() {
    static int n = 0;
    return n;
  }

  std::filesystem::path dataDir;
  std::unique_ptr<GameApp> app;
  bool started = false;
  std::string startError;
};

}  // namespace testing_support
