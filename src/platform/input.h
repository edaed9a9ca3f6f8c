#pragma once
// Input as the front ends hand it to the engine, already in screen pixels.

#include "platform/geometry.h"

namespace platform {

enum class Key { Back, Space };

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
  bool paused = false;
  int width = 0, height = 0;
};

}  // namespace platform
