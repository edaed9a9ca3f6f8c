#include "app/headless_run.h"

#include <fstream>
#include <iostream>

#include "app/game.h"
#include "app/play_dumps.h"
#include "app/process_signals.h"
#include "base/numbers.h"
#include "platform/device.h"
#include "platform/local_files.h"
#include "play/main_scene.h"
#include "progress/play_options.h"

platform::ScriptDriver::Hooks driverHooks(GameApp& app, CaptureFunction capture) {
  platform::ScriptDriver::Hooks hooks;
  // A screenshot lands in the capture folder, as the game's own captures do.
  hooks.screenshot = [&app, capture = std::move(capture)](const std::string& path, std::string& error) {
    auto target = app.device().captureTarget(path, error);
    if (!target) return false;
    if (!capture) {
      error = "screen capture is not available";
      return false;
    }
    return capture(*target, error);
  };
  hooks.stopRequested = quitSignalled;
  hooks.setNow = [&app](const std::string& when) {
    auto parsed = platform::parseDateTime(when);
    if (!parsed) return false;
    app.device().setNow(*parsed);
    return true;
  };
  hooks.setOption = [&app](const std::string& name, const std::string& value, std::string& error) {
    std::string names;
    for (const OptionInfo& info : optionTable()) {
      const std::string_view bare = info.key.substr(info.key.find('-') + 1);
      names += (names.empty() ? "" : ", ") + std::string(bare);
      if (bare != name) continue;
      long long v = 0;
      if (!base::parseWholeNumber(value, 0, info.choices - 1, v)) {
        error = name + " takes a whole number from 0 to " + std::to_string(info.choices - 1);
        return false;
      }
      storeOption(app.prefs(), info.id, static_cast<std::int32_t>(v));
      app.engine().announceOptionsChanged();
      return true;
    }
    error = "unknown option \"" + name + "\"; the options are " + names;
    return false;
  };
  hooks.prefs = [&app] {
    return nlohmann::json::parse(platform::FilePreferenceStore::serialize(app.prefs().values()));
  };
  hooks.text = [&app](const std::string& key) { return app.text().text(key); };
  hooks.dump = [&app](const std::string& what) -> nlohmann::json {
    if (what == "reports") return dumpReports(app.engine());
    MainScene* scene = MainScene::current(app.engine());
    if (!scene) return nullptr;
    return what == "board" ? dumpBoard(*scene) : dumpUndo(*scene);
  };
  hooks.cell = [&app](int x, int y) -> platform::Widget* {
    MainScene* scene = MainScene::current(app.engine());
    const CellView* view = scene ? scene->boardView.cell(x, y) : nullptr;
    return view ? view->ObjectCase : nullptr;
  };
  // The play screen's board: built, then revealed with its clock running.
  auto ready = [&app] {
    MainScene* scene = MainScene::current(app.engine());
    return scene && scene->boardCreated();
  };
  hooks.conditions["ready"] = ready;
  hooks.conditions["playing"] = [&app, ready] { return ready() && !MainScene::current(app.engine())->timerInPause; };
  return hooks;
}

int runScript(GameApp& app, const std::string& scriptPath, CaptureFunction capture, std::ostream& out) {
  platform::ScriptDriver driver(app.engine(), app.options().dt, driverHooks(app, std::move(capture)), out);
  int status = 0;
  if (scriptPath == "-") {
    status = driver.run(std::cin, "<stdin>");
  } else if (std::ifstream file(scriptPath); file) {
    status = driver.run(file, scriptPath);
  } else {
    std::cerr << "wendrip: cannot read the script " << scriptPath << "\n";
    status = 2;
  }
  // However the script ends (its last line, an error, a signal), the game
  // closes as at `app quit`: every script hears of it and the play screen
  // saves its grid.
  app.engine().quit();
  return status;
}
