#include "app/options.h"

#include "base/numbers.h"
#include "platform/headless/driver.h"
#include "platform/settings.h"

const char* usageText() {
  static const std::string text = [] {
    std::string keys;
    for (std::string_view key : platform::Settings::knownKeys())
      keys += "                            " + std::string(key) + "\n";
    return std::string(
               "usage: wendrip [options]\n"
               "  (no options)            open the game in a window\n"
               "  --headless --script F   run the headless driver on command file F (- for standard input)\n"
               "  --capture FILE.png      write a screen capture after --capture-frames frames (default 90);\n"
               "                          with --headless and no script, capture and exit\n"
               "  --grid NAME             open the play screen on a grid file, e.g. 000-04-00001.grid\n"
               "  --data-dir DIR          where saved grids and preferences live\n"
               "  --asset-dir DIR         where layouts, language files and grid files are read\n"
               "  --lang XX               FR, DE, EN, JP, PT or ES instead of the system language\n"
               "  --screen WxH            headless screen size in pixels (default 1080x1920)\n"
               "  --seed N                seed of the random numbers\n"
               "  --app-version V         version string the game reports\n"
               "  --debug-build           behave as a debug build\n"
               "  --dt SECONDS            headless frame duration, 0.0001 to 1 (default 1/60)\n"
               "  --setting KEY=VALUE     replace one entry of the asset folder's settings.json (repeatable)\n"
               "                          KEY is one of:\n") +
           keys;
  }();
  return text.c_str();
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // An empty value would quietly mean the default (the player's own data
      // folder, for one), so it is refused like a missing one.
      if (args[i + 1].empty()) {
        error = a + " needs a value, not an empty one";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--debug-build") {
      o.debugBuild = true;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--asset-dir") {
      if (!value(o.assetDir)) return std::nullopt;
    } else if (a == "--app-version") {
      if (!value(o.appVersion)) return std::nullopt;
    } else if (a == "--grid") {
      if (!value(o.grid)) return std::nullopt;
      const std::string suffix = ".grid";
      bool named = o.grid.size() > suffix.size() &&
                   o.grid.compare(o.grid.size() - suffix.size(), suffix.size(), suffix) == 0;
      // A bare file name: it is joined to the game's folders, never a path of its own.
      if (!named || o.grid.find('/') != std::string::npos || o.grid.find('\\') != std::string::npos) {
        error = "--grid takes a grid file name such as 000-04-00001.grid";
        return std::nullopt;
      }
    } else if (a == "--setting") {
      if (!value(v)) return std::nullopt;
      platform::Settings check;
      std::string why;
      if (!check.setFromArgument(v, why)) {
        error = "--setting: " + why;
        return std::nullopt;
      }
      o.settings.push_back(v);
    } else if (a == "--capture") {
      if (!value(o.capture)) return std::nullopt;
    } else if (a == "--lang") {
      if (!value(v)) return std::nullopt;
      for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (v != "FR" && v != "DE" && v != "EN" && v != "JP" && v != "PT" && v != "ES") {
        error = "--lang takes FR, DE, EN, JP, PT or ES, not " + args[i];
        return std::nullopt;
      }
      o.lang = v;
    } else if (a == "--screen") {
      if (!value(v)) return std::nullopt;
      auto x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !base::parseWholeNumber(v.substr(0, x), 16, 16384, w) ||
          !base::parseWholeNumber(v.substr(x + 1), 16, 16384, h)) {
        error = "--screen takes WIDTHxHEIGHT in pixels, e.g. 1080x1920";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--seed") {
      long long n = 0;
      if (!value(v)) return std::nullopt;
      if (!base::parseWholeNumber(v, 0, 0xFFFFFFFFll, n)) {
        error = "--seed takes a number from 0 to 4294967295";
        return std::nullopt;
      }
      o.seed = static_cast<std::uint32_t>(n);
    } else if (a == "--dt") {
      double d = 0;
      if (!value(v)) return std::nullopt;
      if (!base::parseFiniteNumber(v, d) || !platform::ScriptDriver::validFrameSeconds(d)) {
        error = "--dt takes a frame duration in seconds, from 0.0001 to 1";
        return std::nullopt;
      }
      o.dt = static_cast<float>(d);
    } else if (a == "--capture-frames") {
      long long n = 0;
      if (!value(v)) return std::nullopt;
      if (!base::parseWholeNumber(v, 1, 1000000, n)) {
        error = "--capture-frames takes a count from 1 to 1000000";
        return std::nullopt;
      }
      o.captureFrames = static_cast<int>(n);
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  if (!o.script.empty() && !o.headless) {
    error = "--script needs --headless";
    return std::nullopt;
  }
  return o;
}
