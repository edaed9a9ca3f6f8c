#pragma once
// The desktop window: portrait, resizable, sharp on high-density screens,
// drawn with a vsync renderer where there is one, its events handed over as
// input events.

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
  // The same, first waiting up to `seconds` for something to arrive; returns
  // as soon as anything does.
  void waitEvents(std::vector<InputEvent>& out, double seconds);
  void present();

  // Whether presenting waits for the display's refresh (it does not on a
  // virtual display, nor with the software renderer).
  bool hasVsync() const { return vsync_; }
  // Seconds between two refreshes of the window's display; 1/60 when the
  // display does not say.
  double refreshPeriod() const { return refreshPeriod_; }
  // True once after anything that spoiled what the window shows (shown,
  // uncovered, resized, its drawing device lost): the next frame is drawn
  // even when the game's picture did not change.
  bool takeRedrawRequest();

  void setFullScreen(bool on);
  // Whether the screen may dim and sleep while the game runs.
  void setScreenSaverEnabled(bool enabled);

 private:
  SdlWindow() = default;
  WindowMetrics metrics() const;
  void take(const SDL_Event& event, std::vector<InputEvent>& out);
  void readRefreshPeriod();

  bool videoStarted_ = false;
  bool vsync_ = false;
  bool redrawRequested_ = true;
  double refreshPeriod_ = 1.0 / 60.0;
  WindowHandle window_;
  RendererHandle sdlRenderer_;
  std::unique_ptr<SdlRenderer> renderer_;  // goes before the renderer it draws with
  EventTranslator translator_;
};

}  // namespace platform
