#pragma once
// The headless driver: the real engine stepped by a script of commands, one
// per line, with one JSON object printed per command. See docs/headless.md.

#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace platform {

class ScriptDriver {
 public:
  // What the driver needs from the game and the front end.
  struct Hooks {
    // "board", "undo": the game's own dumps; null when there is nothing to dump.
    std::function<nlohmann::json(const std::string& what)> dump;
    // The play screen's cell widget at column x, row y, or nullptr.
    std::function<Widget*(int x, int y)> cell;
    // Draws the current frame into a PNG file.
    std::function<bool(const std::string& path, std::string& error)> screenshot;
    // Moves the device clock: "YYYY-MM-DDTHH:MM:SS"; false when malformed.
    std::function<bool(const std::string& when)> setNow;
    std::function<nlohmann::json()> prefs;
    // The text of a "^" key in the current language.
    std::function<std::string(const std::string& key)> text;
  };

  ScriptDriver(Engine& engine, float frameSeconds, Hooks hooks, std::ostream& out);

  // Runs every command; stops at the first error. Returns the exit status.
  int run(std::istream& script, const std::string& scriptName);
  // Runs one command line; false (with the error printed) on failure.
  bool runLine(const std::string& line, int lineNumber);

 private:
  bool fail(const std::string& message);
  void emit(nlohmann::json result);
  Widget* resolveTarget(const std::string& target, std::string& error);
  void pointer(InputEvent::Type type, Vec2 pixels);
  Vec2 centreOf(const Widget& w);
  bool pressWidget(Widget& w, nlohmann::json& result);
  void stepFrames(long n);
  nlohmann::json describe(const Widget& w) const;
  nlohmann::json tree(const Widget& w) const;

  Engine& engine_;
  float frameSeconds_;
  Hooks hooks_;
  std::ostream& out_;
  std::string scriptName_;
  int line_ = 0;
  std::string command_;
};

}  // namespace platform
