#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <map>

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

namespace {

// An option that takes a value: its name, and what the value does to the options
// (false, with the message the player sees, when the value is refused).
struct ValueOption {
  const char* name;
  bool (*read)(const std::string& value, Options& o, std::string& error);
};

// A value taken as it is.
template <std::string Options::*field>
bool readText(const std::string& value, Options& o, std::string&) {
  o.*field = value;
  return true;
}

bool readGrid(const std::string& value, Options& o, std::string& error) {
  const std::string suffix = ".grid";
  bool named = value.size() > suffix.size() && value.compare(value.size() - suffix.size(), suffix.size(), suffix) == 0;
  // A bare file name: it is joined to the game's folders, never a path of its own.
  if (!named || value.find('/') != std::string::npos || value.find('\\') != std::string::npos) {
    error = "--grid takes a grid file name such as 000-04-00001.grid";
    return false;
  }
  o.grid = value;
  return true;
}

bool readSetting(const std::string& value, Options& o, std::string& error) {
  platform::Settings check;
  std::string why;
  if (!check.setFromArgument(value, why)) {
    error = "--setting: " + why;
    return false;
  }
  o.settings.push_back(value);
  return true;
}

bool readLang(const std::string& value, Options& o, std::string& error) {
  std::string lang = value;
  for (char& c : lang) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (lang != "FR" && lang != "DE" && lang != "EN" && lang != "JP" && lang != "PT" && lang != "ES") {
    error = "--lang takes FR, DE, EN, JP, PT or ES, not " + value;
    return false;
  }
  o.lang = lang;
  return true;
}

bool readScreen(const std::string& value, Options& o, std::string& error) {
  auto x = value.find('x');
  long long w = 0, h = 0;
  if (x == std::string::npos || !base::parseWholeNumber(value.substr(0, x), 16, 16384, w) ||
      !base::parseWholeNumber(value.substr(x + 1), 16, 16384, h)) {
    error = "--screen takes WIDTHxHEIGHT in pixels, e.g. 1080x1920";
    return false;
  }
  o.width = static_cast<int>(w);
  o.height = static_cast<int>(h);
  return true;
}

bool readSeed(const std::string& value, Options& o, std::string& error) {
  long long n = 0;
  if (!base::parseWholeNumber(value, 0, 0xFFFFFFFFll, n)) {
    error = "--seed takes a number from 0 to 4294967295";
    return false;
  }
  o.seed = static_cast<std::uint32_t>(n);
  return true;
}

bool readFrameSeconds(const std::string& value, Options& o, std::string& error) {
  double d = 0;
  if (!base::parseFiniteNumber(value, d) || !platform::ScriptDriver::validFrameSeconds(d)) {
    error = "--dt takes a frame duration in seconds, from 0.0001 to 1";
    return false;
  }
  o.dt = static_cast<float>(d);
  return true;
}

bool readCaptureFrames(const std::string& value, Options& o, std::string& error) {
  long long n = 0;
  if (!base::parseWholeNumber(value, 1, 1000000, n)) {
    error = "--capture-frames takes a count from 1 to 1000000";
    return false;
  }
  o.captureFrames = static_cast<int>(n);
  return true;
}

const ValueOption kValueOptions[] = {
    {"--script", readText<&Options::script>},
    {"--data-dir", readText<&Options::dataDir>},
    {"--asset-dir", readText<&Options::assetDir>},
    {"--app-version", readText<&Options::appVersion>},
    {"--capture", readText<&Options::capture>},
    {"--grid", readGrid},
    {"--setting", readSetting},
    {"--lang", readLang},
    {"--screen", readScreen},
    {"--seed", readSeed},
    {"--dt", readFrameSeconds},
    {"--capture-frames", readCaptureFrames},
};

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  CLI::App cli{"", "wendrip"};
  cli.set_help_flag();  // the usage text is the game's own, shown by the caller
  cli.allow_extras();   // refused below, by the word the player typed
  cli.add_flag("-h,--help", o.help);
  cli.add_flag("--headless", o.headless);
  cli.add_flag("--debug-build", o.debugBuild);
  std::map<const CLI::Option*, const ValueOption*> valueOptions;
  for (const ValueOption& v : kValueOptions) {
    // Each time the option is given it takes the one word after it, whatever that word looks like.
    CLI::Option* option =
        cli.add_option(v.name)->allow_extra_args(false)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    valueOptions[option] = &v;
  }
  std::vector<std::string> words(args.rbegin(), args.rend());  // read from the back
  try {
    cli.parse(words);
  } catch (const CLI::ArgumentMismatch& e) {
    // The line ended where a value was due: the message names the option.
    const std::string what = e.what();
    error = what;
    for (const ValueOption& v : kValueOptions)
      if (what.rfind(std::string(v.name) + ":", 0) == 0) error = std::string(v.name) + " needs a value";
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return std::nullopt;
  }
  if (!cli.remaining().empty()) {
    error = "unknown option " + cli.remaining().front();
    return std::nullopt;
  }
  // The values in the order given, so the first refused one is the one named, and a later
  // value of the same option wins over an earlier one.
  std::map<const CLI::Option*, std::size_t> seen;
  for (const CLI::Option* option : cli.parse_order()) {
    auto found = valueOptions.find(option);
    if (found == valueOptions.end()) continue;  // a flag, set by the parser
    const std::string& value = option->results().at(seen[option]++);
    // An empty value would quietly mean the default (the player's own data
    // folder, for one), so it is refused like a missing one.
    if (value.empty()) {
      error = std::string(found->second->name) + " needs a value, not an empty one";
      return std::nullopt;
    }
    if (!found->second->read(value, o, error)) return std::nullopt;
  }
  if (!o.script.empty() && !o.headless) {
    error = "--script needs --headless";
    return std::nullopt;
  }
  return o;
}
