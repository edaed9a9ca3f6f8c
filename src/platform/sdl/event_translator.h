#pragma once
// Turns SDL events into the engine's input events: one pointer (the mouse or
// the first finger) in drawing pixels, the keys the game reads (a system
// repeat marked as one), pause and resume on focus and minimising, quit, and
// size changes.

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/input.h"

namespace platform {

// Window size in the desktop's points and the drawing size in pixels; they
// differ on high-density screens.
struct WindowMetrics {
  int windowWidth = 0, windowHeight = 0;
  int pixelWidth = 0, pixelHeight = 0;
};

class EventTranslator {
 public:
  // The pixel size the engine already knows, so only a real change is told.
  void setKnownSize(int width, int height) {
    knownWidth_ = width;
    knownHeight_ = height;
  }

  // Appends what `event` means to `out` (often nothing).
  void translate(const SDL_Event& event, const WindowMetrics& metrics, std::vector<InputEvent>& out);

 private:
  void pointer(InputEvent::Type type, Vec2 position, std::vector<InputEvent>& out);
  void pause(bool paused, std::vector<InputEvent>& out);
  void quit(std::vector<InputEvent>& out);
  void resize(const WindowMetrics& metrics, std::vector<InputEvent>& out);

  bool mouseDown_ = false;
  std::optional<SDL_FingerID> finger_;  // the finger that acts as the pointer
  bool paused_ = false;
  bool quitting_ = false;
  int knownWidth_ = 0, knownHeight_ = 0;
};

}  // namespace platform
