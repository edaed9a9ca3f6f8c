#include "platform/sdl/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace platform {

FrameLoop::FrameLoop(Engine& engine, SdlWindow& window, std::function<bool()> stopRequested)
    : engine_(engine),
      window_(window),
      stopRequested_(std::move(stopRequested)),
      frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {
  last_ = nextFrame_ = now();
}

double FrameLoop::now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_; }

bool FrameLoop::runFrame() {
  double start = 0;
  for (;;) {
    events_.clear();
    window_.waitEvents(events_, nextFrame_ - now());
    for (const auto& e : events_) engine_.handle(e);
    if (stopRequested_ && stopRequested_()) engine_.quit();
    if (engine_.quitRequested()) {
      window_.keepPlacementNow();
      return false;
    }
    start = now();
    if (start >= nextFrame_) break;
  }

  // A stall (a dragged window, a debugger) must not fast-forward the game.
  float dt = static_cast<float>(std::min(0.1, start - last_));
  last_ = start;
  engine_.step(dt);
  ++frames_;
  bool spoiled = window_.takeRedrawRequest();
  bool presented = false;
  if (engine_.pictureChanged() || spoiled) {
    engine_.draw(window_.renderer());
    window_.present();
    presented = true;
    ++presented_;
  }
  // Presenting paces the frames when it waits for the display's refresh;
  // otherwise, and after a frame not presented, the clock does. A present that
  // claims to wait but does not still leaves half a refresh between frames,
  // so the loop never spins.
  window_.keepPlacement(engine_.time());
  double period = window_.refreshPeriod();
  nextFrame_ = start + (presented && window_.hasVsync() ? period / 2 : period);
  return true;
}

}  // namespace platform
