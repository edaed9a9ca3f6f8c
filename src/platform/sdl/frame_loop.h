#pragma once
// The desktop window's frame loop: one step of the engine per refresh of the
// display, and a frame drawn and presented only when its picture changed.

#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

class FrameLoop {
 public:
  // `stopRequested`, when given, is asked between frames: once it says yes
  // (the process was told to end), the game quits as at the window's close.
  FrameLoop(Engine& engine, SdlWindow& window, std::function<bool()> stopRequested = {});

  // Waits until the next frame is due, handing the input that comes meanwhile
  // to the engine at once; then steps the engine, and draws and presents when
  // the picture changed or the window lost what it showed, and lets the
  // window keep its placement. False, with no frame run, once the game has
  // asked to quit; the window's placement is written then.
  bool runFrame();

  long frames() const { return frames_; }
  long presented() const { return presented_; }

 private:
  double now() const;

  Engine& engine_;
  SdlWindow& window_;
  std::function<bool()> stopRequested_;
  std::vector<InputEvent> events_;
  double frequency_;
  double last_;
  double nextFrame_;
  long frames_ = 0;
  long presented_ = 0;
};

}  // namespace platform
