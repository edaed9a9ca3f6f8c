#pragma once
// The keyboard's play keys, as one table: a key with its modifiers stands for
// an operation of the screen on display, the one its on-screen control calls,
// so every rule of that control applies to the key unchanged. The window and
// the web front ends hand keys to the engine; the engine asks this table.

#include <optional>
#include <string>
#include <string_view>

#include "platform/input.h"
#include "platform/operations.h"

namespace platform {

struct KeyCommand {
  std::string operation;
  Arg arg;
};

// The operation a key stands for, or nothing (the back and space keys are
// read by the screens themselves, and a key the table lacks does nothing).
std::optional<KeyCommand> keyCommand(Key key, int digit, KeyModifiers modifiers);

// Whether a key held down goes on acting as the system repeats it: the arrows
// keep moving the selection; every other key acts once a press.
bool repeatsWhenHeld(Key key);

// Names as the headless driver's `key` command writes them: "left", "5",
// "shift+5", "alt+5", "backspace", "delete", "ctrl+z", "back", "space".
// False for a name that is none of them.
bool parseKeyName(std::string_view name, InputEvent& event);

// A browser's keydown as the game reads it: digits by `code`, the key's place
// ("Digit5", "Numpad5"), so Shift + digit stays a digit on every layout; the
// Z of undo by `key`, the letter the layout types; Cmd (meta) counts as Ctrl.
// False for a key the game does not use.
bool browserKey(std::string_view code, std::string_view key, bool shift, bool alt, bool ctrl, bool meta,
                InputEvent& event);

}  // namespace platform
