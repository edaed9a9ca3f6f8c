// wendrip in a browser page: the game on the page's canvas, its data folder in
// the browser's storage, the headless driver's commands on the page for tests
// (window.wendrip.command).

#include <emscripten/emscripten.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/headless_run.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/text_table.h"
#include "platform/web/web_page.h"

namespace {

// The files that travel with the page, and the folder kept in the browser's storage.
constexpr const char* kLocalAssets = "/assets";
constexpr const char* kDataFolder = "/data";

std::unique_ptr<GameApp> game;
std::unique_ptr<platform::WebPage> page;
std::ostringstream driverOut;
std::unique_ptr<platform::ScriptDriver> driver;
int commandLine = 0;
std::string lastAnswer;

// The page's address stands for the command line: "?lang=JP" chooses the
// language, and "?setting=KEY=VALUE" (repeatable) replaces a setting of the
// build, as --setting does, but only on a page served from this machine
// (127.0.0.1, localhost), for tests and tries: a link from elsewhere cannot
// point the game's reports at another address. An unknown key is logged and
// left out.
void readPageAddress(Options& options) {
  const char* args = emscripten_run_script_string(
      "(function () {"
      "  var q = new URLSearchParams(location.search), out = [];"
      "  if (q.get('lang')) out.push('lang=' + q.get('lang'));"
      "  var h = location.hostname;"
      "  if (h === '127.0.0.1' || h === 'localhost' || h === '[::1]')"
      "    q.getAll('setting').forEach(function (s) { out.push('setting=' + s); });"
      "  return out.join('\\n');"
      "})()");
  std::istringstream lines(args ? args : "");
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("lang=", 0) == 0) {
      const std::string lang = line.substr(5);
      if (platform::TextTable::isLanguage(lang))
        options.lang = lang;
      else
        platform::Log::warning("the page's language \"" + lang + "\" is none of the game's: left out");
    } else if (line.rfind("setting=", 0) == 0) {
      const std::string setting = line.substr(8);
      const std::string key = setting.substr(0, setting.find('='));
      if (setting.find('=') != std::string::npos && platform::Settings::isKnown(key))
        options.settings.push_back(setting);
      else
        platform::Log::warning("the page's setting \"" + setting.substr(0, 200) +
                               "\" is no KEY=VALUE of a known key: left out");
    }
  }
}

void startGame() {
  Options options;
  options.assetDir = kLocalAssets;
  options.dataDir = kDataFolder;
  readPageAddress(options);
  game = std::make_unique<GameApp>(options);
  std::string error;
  if (!game->start(error)) {
    platform::Log::error("wendrip cannot start: " + error);
    // The page says so in place of the game, and its tests hear of it at once.
    EM_ASM(
        {
          if (Module['onGameFailed']) Module['onGameFailed'](UTF8ToString($0));
        },
        error.c_str());
    return;
  }
  game->device().setLinkLauncher([](const std::vector<std::string>& argv) {
    return argv.size() >= 2 && platform::WebPage::openLink(argv[1]);
  });
  // The system's theme follows the page's prefers-color-scheme.
  game->device().setColourSchemeSource(platform::WebPage::colourSchemes());
  // The page has no screen capture of its own: the browser takes them.
  driver = std::make_unique<platform::ScriptDriver>(game->engine(), options.dt, driverHooks(*game, nullptr), driverOut);
  // Leaving the page is the game's quit: the grid and the preferences are saved, then stored.
  page = std::make_unique<platform::WebPage>(game->engine(), [] { game->prefs().save(); });
  EM_ASM({
    if (Module['onGameReady']) Module['onGameReady']();
  });
}

}  // namespace

int main() {
  platform::WebPage::loadData(kDataFolder, startGame);
  // The browser's event loop runs the game from here on.
  return 0;
}

// One command of the headless driver's language against the running game; its JSON
// answer, or an error object when no game runs. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wendrip_command(const char* line) {
  if (!driver) {
    lastAnswer = R"({"ok":false,"error":"the game is not running"})";
    return lastAnswer.c_str();
  }
  driverOut.str("");
  driverOut.clear();
  driver->runLine(line ? line : "", ++commandLine);
  lastAnswer = driverOut.str();
  while (!lastAnswer.empty() && lastAnswer.back() == '\n') lastAnswer.pop_back();
  if (auto cut = lastAnswer.rfind('\n'); cut != std::string::npos) lastAnswer = lastAnswer.substr(cut + 1);
  return lastAnswer.c_str();
}
