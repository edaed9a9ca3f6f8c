#pragma once
// The headless driver: the real engine stepped by a script of commands, one
// per line, with one JSON object printed per command. See docs/headless.md.

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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
    // Sets one of the player's options, as the settings would, and tells the
    // game; false with `error` set for a name or a value it does not take.
    std::function<bool(const std::string& name, const std::string& value, std::string& error)> setOption;
    std::function<nlohmann::json()> prefs;
    // The text of a "^" key in the current language.
    std::function<std::string(const std::string& key)> text;
    // The game's own conditions for `until` ("ready"), each true when it holds
    // now. A name the driver has already (scene, widget, messagebox) keeps the
    // driver's meaning.
    std::map<std::string, std::function<bool()>> conditions;
    // True once the run is to stop (the process was asked to end): the
    // driver runs no further frame nor command.
    std::function<bool()> stopRequested;
  };

  // The frame lengths the driver steps by, in seconds; the engine steps by the same.
  static constexpr float kMinFrameSeconds = 1e-4f;
  static constexpr float kMaxFrameSeconds = 1.0f;
  static bool validFrameSeconds(double seconds);

  ScriptDriver(Engine& engine, float frameSeconds, Hooks hooks, std::ostream& out);

  // Runs every command; stops at the first error. Returns the exit status.
  int run(std::istream& script, const std::string& scriptName);
  // Runs one command line; false (with the error printed) on failure.
  bool runLine(const std::string& line, int lineNumber);

 private:
  // One command line split into words, each with where it sits in the line,
  // so a name with spaces in it can be taken whole.
  struct Call {
    std::string line;
    std::vector<std::string> words;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // [begin, end) of each word
    // The text from word `first` up to, not including, word `last`, spaces inside kept.
    std::string text(std::size_t first, std::size_t last) const;
    std::string restFrom(std::size_t first) const { return text(first, words.size()); }
  };
  using Handler = bool (ScriptDriver::*)(const Call&);
  struct Command {
    std::string_view name;
    std::string_view usage;
    std::size_t minArguments, maxArguments;
    Handler handler;
  };
  static const std::vector<Command>& commands();

  // A condition `until` waits for; `argument` names what it takes ("NAME"), empty for none.
  struct Condition {
    std::string argument;
    std::function<bool(const std::string& argument)> holds;
    // Why the condition can never hold for this argument; empty when it may.
    std::function<std::string(const std::string& argument)> refuses = {};
  };
  void addConditions();

  bool frames(const Call& call);
  bool wait(const Call& call);
  bool until(const Call& call);
  bool pointerAt(const Call& call);
  bool tap(const Call& call);
  bool resize(const Call& call);
  bool cell(const Call& call);
  bool key(const Call& call);
  bool answer(const Call& call);
  bool app(const Call& call);
  bool now(const Call& call);
  bool option(const Call& call);
  bool scene(const Call& call);
  bool dump(const Call& call);
  bool screenshot(const Call& call);
  // "board" and "undo", from the game.
  static nlohmann::json gameDump(ScriptDriver& driver, const std::string& what, std::string& error);

  bool fail(const std::string& message);
  void emit(nlohmann::json result);
  Widget* resolveTarget(const std::string& target, std::string& error);
  // "no widget \"X\" on screen \"S\"", with why when there is a reason.
  std::string notFound(const std::string& what, const std::string& target, const std::string& why) const;
  void pointer(InputEvent::Type type, Vec2 pixels);
  Vec2 centreOf(const Widget& w);
  bool pressWidget(Widget& w, nlohmann::json& result);
  void stepFrames(long n);
  bool stopRequested() const;
  nlohmann::json describe(const Widget& w) const;
  nlohmann::json tree(const Widget& w) const;
  nlohmann::json fullTree();

  Engine& engine_;
  float frameSeconds_;
  Hooks hooks_;
  std::ostream& out_;
  std::map<std::string, Condition, std::less<>> conditions_;
  std::string scriptName_;
  int line_ = 0;
  std::string command_;
};

}  // namespace platform
