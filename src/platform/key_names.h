#pragma once
// Keys as two front ends name them, read into the engine's keys: the headless
// driver's names and a browser's keydown. What a key means is the game's key
// table (KeyMap, in commands.h), not theirs.

#include <string_view>

#include "platform/input.h"

namespace platform {

// Names as the headless driver's `key` command writes them: "back", "space",
// "left", "right", "up", "down", "1" to "9", "backspace", "delete", "tab",
// "enter", "f11", "a" to "z", each after any of "shift+", "alt+", "ctrl+"
// ("cmd+" is ctrl+): "shift+5", "ctrl+z", "shift+tab". False for a name that
// is none of them.
bool parseKeyName(std::string_view name, InputEvent& event);

// A browser's keydown as the game reads it: digits by `code`, the key's place
// ("Digit5", "Numpad5"), so Shift + digit stays a digit on every layout; the
// Z of undo by `key`, the letter the layout types; Cmd (meta) counts as Ctrl.
// False for a key the game does not take from the page: a key taken is kept
// from the browser, so Tab, Enter, F11 and the other letters stay the page's
// until the game does something with them.
bool browserKey(std::string_view code, std::string_view key, bool shift, bool alt, bool ctrl, bool meta,
                InputEvent& event);

}  // namespace platform
