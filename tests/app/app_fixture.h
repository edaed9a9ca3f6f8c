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
  struct Setup {
    std::string lang = "EN";
    std::string grid;               // open the play screen on this grid
    std::filesystem::path dataDir;  // empty: a fresh folder, removed afterwards
    // The window in pixels, as --screen WxH gives it; 0: the driver's 1080 x 1920.
    int width = 0, height = 0;
    // The length of the frames the scripts step, as --dt gives it.
    float frameSeconds = 1.0f / 60.0f;
  };

  explicit GameFixture(std::string lang = "EN") : GameFixture(Setup{std::move(lang), {}, {}}) {}

  // An asset folder other than the built one, when given, and settings as
  // --setting KEY=VALUE gives them; a debug build as --debug-build makes one;
  // a version other than the build's as --app-version names it.
  explicit GameFixture(Setup setup, const std::filesystem::path& assetDir = {}, std::vector<std::string> settings = {},
                       bool debugBuild = false, std::string appVersion = {}) {
    ownsData = setup.dataDir.empty();
    frameSeconds = setup.frameSeconds;
    dataDir = ownsData ? std::filesystem::temp_directory_path() /
                             ("wendrip-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++))
                       : setup.dataDir;
    if (ownsData) std::filesystem::remove_all(dataDir);
    std::string lang = setup.lang;
    Options o;
    o.grid = setup.grid;
    o.headless = true;
    o.assetDir = assetDir.empty() ? std::string(WENDRIP_ASSET_DIR) : assetDir.string();
    o.dataDir = dataDir.string();
    o.lang = std::move(lang);
    o.seed = 1;
    o.settings = std::move(settings);
    o.debugBuild = debugBuild;
    o.appVersion = std::move(appVersion);
    app = std::make_unique<GameApp>(o);
    std::string error;
    started = app->start(error);
    startError = error;
    // Sized as the headless front end sizes it, once the game has started.
    if (started && setup.width > 0 && setup.height > 0) app->engine().setScreenSize(setup.width, setup.height);
  }
  ~GameFixture() {
    app.reset();
    if (ownsData) std::filesystem::remove_all(dataDir);
  }

  // The last JSON line's result of one command.
  nlohmann::json one(const std::string& command) {
    auto out = run(command + "\n");
    return out.empty() ? nlohmann::json() : out.back();
  }

  // Runs script lines; returns every JSON line printed, and the exit status.
  // Without `status` the script is expected to run to its end, and a command
  // that fails (an `until` whose condition never came) fails the test.
  std::vector<nlohmann::json> run(const std::string& script, int* status = nullptr) {
    std::istringstream in(script);
    std::ostringstream out;
    platform::ScriptDriver driver(app->engine(), frameSeconds, driverHooks(*app, nullptr), out);
    int s = driver.run(in, "test");
    std::vector<nlohmann::json> lines;
    std::istringstream got(out.str());
    std::string line;
    while (std::getline(got, line)) lines.push_back(nlohmann::json::parse(line));
    if (status)
      *status = s;
    else if (s != 0)
      ADD_FAILURE() << "the script stopped: " << (lines.empty() ? std::string("no output") : lines.back().dump());
    return lines;
  }

  static int& counter() {
    static int n = 0;
    return n;
  }

  std::filesystem::path dataDir;
  bool ownsData = true;
  float frameSeconds = 1.0f / 60.0f;
  std::unique_ptr<GameApp> app;
  bool started = false;
  std::string startError;
};

}  // namespace testing_support
