#pragma once
// Commands: what a key means, in the platform's own words, as the engine hands
// it down to the screen's scripts (Script::onCommand). Which key is which
// command is the game's key table, which the app gives the engine (KeyMap);
// what a command does on a screen is that screen's word.

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/input.h"

namespace platform {

struct Digit {  // enter the digit n (1 to 9)
  int n = 0;
  friend bool operator==(const Digit&, const Digit&) = default;
};
struct Mark {  // set or clear the pencil mark n (1 to 9)
  int n = 0;
  friend bool operator==(const Mark&, const Mark&) = default;
};
struct Erase {
  friend bool operator==(const Erase&, const Erase&) = default;
};
struct Undo {
  friend bool operator==(const Undo&, const Undo&) = default;
};
struct Move {  // the selection one step that way, y down
  int dx = 0, dy = 0;
  friend bool operator==(const Move&, const Move&) = default;
};
// The keyboard's focus (Engine::setKeyboardFocus): with it on, the engine
// takes these three itself; off, they go to the screen as the others do.
struct FocusNext {
  friend bool operator==(const FocusNext&, const FocusNext&) = default;
};
struct FocusPrevious {
  friend bool operator==(const FocusPrevious&, const FocusPrevious&) = default;
};
struct Activate {  // the control in focus, as a press would
  friend bool operator==(const Activate&, const Activate&) = default;
};
struct FullScreen {  // in or out of full screen: the engine's own, no screen hears it
  friend bool operator==(const FullScreen&, const FullScreen&) = default;
};
struct Letter {  // 'a' to 'z'
  char c = 0;
  friend bool operator==(const Letter&, const Letter&) = default;
};

using Command = std::variant<Digit, Mark, Erase, Undo, Move, FocusNext, FocusPrevious, Activate, FullScreen, Letter>;

// "Digit 5", "Move -1,0", "Letter a": for logs and test messages.
std::string describeCommand(const Command& command);

// The game's key table as the engine asks it: the command a key stands for
// (nothing for a key it lacks; the back and space keys never reach it, the
// screens read them through Engine::keyPressed), and whether a key held down
// goes on acting as the system repeats it. Without a table no key acts.
struct KeyMap {
  std::function<std::optional<Command>(const InputEvent& key)> command;
  std::function<bool(Key key)> repeatsWhenHeld;
};

}  // namespace platform
