#pragma once
// The desktop window: portrait, resizable, sharp on high-density screens,
// drawn with a vsync renderer, its events handed over as input events.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/sdl/event_translator.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_renderer.h"

namespace platform {

class SdlWindow {
 public:
  // Whether a window can be opened here: a video driver with a real display
  // starts. When not, `why` says so in one line, for the player's terminal.
  static bool displayAvailable(std::string& why);

  // nullptr with `why` set when no window could be made.
  static std::unique_ptr<SdlWindow> open(const std::string& title, std::string& why);

  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Drawing size in pixels (not the desktop's points).
  int width() const { return renderer_->width(); }
  int height() const { return renderer_->height(); }
  SdlRenderer& renderer() { return *renderer_; }

  // Appends the input that arrived since the last call.
  void pollEvents(std::vector<InputEvent>& out);
  void present();

  void setFullScreen(bool on);
  // Whether the screen may dim and sleep while the game runs.
  void setScreenSaverEnabled(bool enabled);

 private:
  SdlWindow() = default;
  WindowMetrics metrics() const;

  bool videoStarted_ = false;
  WindowHandle window_;
  RendererHandle sdlRenderer_;
  std::unique_ptr<SdlRenderer> renderer_;  // goes before the renderer it draws with
  EventTranslator translator_;
};

}  // namespace platform
