#pragma once
// Input as the front ends hand it to the engine, already in screen pixels.

#include "platform/geometry.h"

namespace platform {

// Back is Escape (or a device's back key), Space the screen capture; the
// rest are the keys of a desktop keyboard the game's key table may give a
// meaning. Digit carries its number, read by the key's place (the main row or
// the keypad), whatever the layout puts on it; Letter carries its letter, the
// one the layout types ('a' to 'z', whatever Shift says).
enum class Key { Back, Space, Left, Right, Up, Down, Digit, Backspace, Delete, Tab, Enter, F11, Letter };

// Ctrl stands for Cmd on macOS.
struct KeyModifiers {
  bool shift = false, alt = false, ctrl = false;
};

struct InputEvent {
  enum class Type {
    PointerDown,
    PointerUp,
    PointerMove,
    Key,
    Pause,   // focus lost or minimised (paused = true), focus back (paused = false)
    Quit,    // the window is being closed
    Resize,  // new size in pixels
  };
  Type type = Type::PointerDown;
  Vec2 position;  // pointer events: pixels, y down
  Key key = Key::Back;
  int digit = 0;        // 1 to 9 with Key::Digit
  char letter = 0;      // 'a' to 'z' with Key::Letter
  bool repeat = false;  // the system repeating a key held down
  KeyModifiers modifiers;
  bool paused = false;
  int width = 0, height = 0;
};

}  // namespace platform
