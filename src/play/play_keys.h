#pragma once
// The game's key table: which key, with which modifiers, is which command
// (commands.h). The app gives it to the engine at start; the engine asks it
// for each key a front end hands over, and each screen says what a command
// does there (the play screen's are in play_commands.cpp).
//
//   arrows                      Move one cell that way (held, they repeat)
//   1 to 9 (row or keypad)      Digit
//   Shift or Alt + 1 to 9       Mark
//   Backspace, Delete           Erase
//   Ctrl + Z (Cmd + Z)          Undo
//   Tab, Shift + Tab            FocusNext, FocusPrevious (the engine's own on every
//                               screen while the keyboard focus option is on)
//   Enter                       Activate (the same: presses the button in focus)
//   F11                         FullScreen (the engine's own: the window's full screen)
//   a to z, alone               Letter
//
// Any other Ctrl shortcut means nothing; the back and space keys are not the
// table's (the screens read them through Engine::keyPressed).

#include <optional>

#include "platform/commands.h"
#include "platform/input.h"

// The command a key stands for, or nothing.
std::optional<platform::Command> playKeyCommand(const platform::InputEvent& key);

// Whether a key held down goes on acting as the system repeats it: the arrows
// keep moving the selection; every other key acts once a press.
bool playKeyRepeatsWhenHeld(platform::Key key);

// The two above, as the engine takes them.
platform::KeyMap playKeyMap();
