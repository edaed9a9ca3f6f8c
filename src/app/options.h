#pragma once
// Command-line options shared by the window and the headless driver.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool headless = false;
  std::string script;         // headless: command file, "-" for standard input
  std::string dataDir;        // empty: the user's data folder
  std::string assetDir;       // empty: the build's asset folder
  std::string lang;           // empty: the system language
  int width = 0, height = 0;  // 0: window fits the display; headless 1080 x 1920
  std::optional<std::uint32_t> seed;
  std::string appVersion;
  bool debugBuild = false;
  float dt = 1.0f / 60.0f;  // headless frame duration
  std::string capture;      // write a screen capture here after captureFrames frames
  int captureFrames = 90;
  std::string grid;  // open the play screen on this grid file
  // "KEY=VALUE" for each --setting, in the order given; each names a known
  // setting, and a later one for the same key wins over the earlier.
  std::vector<std::string> settings;
  bool help = false;
};

// nullopt with `error` set when the arguments are wrong.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

const char* usageText();
