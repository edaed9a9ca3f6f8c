#pragma once
// The desktop window: portrait at first, resizable down to a minimum, sharp
// on high-density screens, drawn with a vsync renderer where there is one,
// its events handed over as input events. Given a preference store, it opens
// where the player left it and keeps its size, place and full-screen state
// there as they change.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/preferences.h"
#include "platform/sdl/event_translator.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/window_placement.h"

namespace platform {

class SdlWindow {
 public:
  // The environment variable that makes the window draw at that many pixels
  // per point whatever the display says (a whole number from 1 to 4): a
  // virtual display has no density of its own to test with.
  static constexpr const char* kPixelRatioVariable = "WENDRIP_PIXEL_RATIO";
  static constexpr int kMaxPixelRatio = 4;

  // Whether a window can be opened here: a video driver with a real display
  // starts. When not, `why` says so in one line, for the player's terminal.
  static bool displayAvailable(std::string& why);

  // nullptr with `why` set when no window could be made. With `placements`,
  // the window opens at the placement kept there (when it fits the displays
  // there are now; else, said in the log, as on a first run) and keeps its
  // placement there (see keepPlacement).
  static std::unique_ptr<SdlWindow> open(const std::string& title, std::string& why,
                                         PreferenceStore* placements = nullptr);

  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Drawing size in pixels (not the desktop's points).
  int width() const { return renderer_->width(); }
  int height() const { return renderer_->height(); }
  // The window's size in the desktop's points; the drawing has as many
  // pixels a point as the display's density gives, times the test's ratio.
  int pointWidth() const;
  int pointHeight() const;
  SdlRenderer& renderer() { return *renderer_; }
  SDL_Window* sdl() const { return window_.get(); }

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

  // Desktop full screen: the window covers its display, and comes back to
  // its size and place when it leaves.
  void setFullScreen(bool on);
  bool fullScreen() const;
  // The size and place it has, or had before it went full screen, and
  // whether it is full screen now.
  WindowPlacement placement() const;
  // With a preference store: notes a change of placement at `now` (the
  // engine's time) and writes one that has held still a moment.
  void keepPlacement(double now);
  // Writes the placement at once: the game is ending.
  void keepPlacementNow();

  // Whether the screen may dim and sleep while the game runs.
  void setScreenSaverEnabled(bool enabled);

 private:
  SdlWindow() = default;
  WindowMetrics metrics() const;
  void take(const SDL_Event& event, std::vector<InputEvent>& out);
  void readRefreshPeriod();
  // The renderer's own output, without the test's drawing target.
  void outputSize(int& width, int& height) const;
  // Makes the test's drawing target match the window's size again.
  void fitTarget();
  void followPlacement();

  bool videoStarted_ = false;
  bool vsync_ = false;
  bool redrawRequested_ = true;
  double refreshPeriod_ = 1.0 / 60.0;
  int targetRatio_ = 1;       // the test's pixels per pixel of the display
  WindowPlacement windowed_;  // the last size and place out of full screen
  bool placementChanged_ = false;
  std::optional<WindowPlacementKeeper> keeper_;
  WindowHandle window_;
  RendererHandle sdlRenderer_;
  TextureHandle target_;                   // the test's drawing target, when its ratio is above 1
  std::unique_ptr<SdlRenderer> renderer_;  // goes before the renderer it draws with
  EventTranslator translator_;
};

}  // namespace platform
