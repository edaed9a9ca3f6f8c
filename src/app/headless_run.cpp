#include "app/headless_run.h"

#include <fstream>
#include <iostream>

#include "app/game.h"
#include "app/play_dumps.h"
#include "platform/device.h"
#include "play/main_scene.h"

platform::ScriptDriver::Hooks driverHooks(GameApp& app, CaptureFunction capture) {
  platform::ScriptDriver::Hooks hooks;
  hooks.screenshot = std::move(capture);
  hooks.setNow = [&app](const std::string& when) {
    auto parsed = platform::parseDateTime(when);
    if (!parsed) return false;
    app.device().setNow(*parsed);
    return true;
  };
  hooks.prefs = [&app] {
    return nlohmann::json::parse(platform::FilePreferenceStore::serialize(app.prefs().values()));
  };
  hooks.text = [&app](const std::string& key) { return app.text().text(key); };
  hooks.dump = [&app](const std::string& what) -> nlohmann::json {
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
    return scene && scene->boardCreated && !scene->gridOpenFailed();
  };
  hooks.conditions["ready"] = ready;
  hooks.conditions["playing"] = [&app, ready] { return ready() && !MainScene::current(app.engine())->timerInPause; };
  return hooks;
}

int runScript(GameApp& app, const std::string& scriptPath, CaptureFunction capture, std::ostream& out) {
  platform::ScriptDriver driver(app.engine(), app.options().dt, driverHooks(app, std::move(capture)), out);
  if (scriptPath == "-") return driver.run(std::cin, "<stdin>");
  std::ifstream file(scriptPath);
  if (!file) {
    std::cerr << "wendrip: cannot read the script " << scriptPath << "\n";
    return 2;
  }
  return driver.run(file, scriptPath);
}
