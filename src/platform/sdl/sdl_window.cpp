#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"

namespace platform {
namespace {

// Portrait 9:16, the shape of the phones the layouts are made for.
constexpr int kLogicalWidth = 540;
constexpr int kLogicalHeight = 960;
// Leaves room for the desktop's own bars.
constexpr float kMaxScreenShare = 0.9f;
// Assumed when the display does not tell its refresh rate.
constexpr int kDefaultRefreshHz = 60;

bool headlessDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

}  // namespace

bool SdlWindow::displayAvailable(std::string& why) {
  if (const char* wanted = SDL_getenv("SDL_VIDEODRIVER"); headlessDriver(wanted)) {
    why = std::string("SDL_VIDEODRIVER=") + wanted + " has no display to open a window on";
    return false;
  }
#if defined(__linux__) && !defined(__ANDROID__)
  // Without either variable no X or Wayland display can be reached, and the
  // probing drivers would only print their own complaints to the terminal.
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no display: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  bool ok = true;
  if (headlessDriver(driver)) {
    why = std::string("only the ") + driver + " video driver is available, which has no display";
    ok = false;
  } else if (SDL_GetNumVideoDisplays() < 1) {
    why = "the video driver reports no display";
    ok = false;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, std::string& why) {
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key is the game's
  std::unique_ptr<SdlWindow> w(new SdlWindow);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  w->videoStarted_ = true;

  int width = kLogicalWidth, height = kLogicalHeight;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    float fit = std::min({1.0f, kMaxScreenShare * static_cast<float>(usable.h) / static_cast<float>(kLogicalHeight),
                          kMaxScreenShare * static_cast<float>(usable.w) / static_cast<float>(kLogicalWidth)});
    height = std::max(160, static_cast<int>(static_cast<float>(kLogicalHeight) * fit));
    width = height * 9 / 16;
  }
  w->window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!w->window_) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_.get(), kLogicalWidth / 3, kLogicalHeight / 3);

  w->sdlRenderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!w->sdlRenderer_) {
    Log::warning(std::string("No accelerated drawing (") + SDL_GetError() + "), drawing in software");
    w->sdlRenderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!w->sdlRenderer_) {
    why = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  w->renderer_ = std::make_unique<SdlRenderer>(w->sdlRenderer_.get());
  w->translator_.setKnownSize(w->width(), w->height());
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(w->sdlRenderer_.get(), &info) == 0) w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  w->readRefreshPeriod();
  Log::info(std::string("Drawing with ") + (info.name ? info.name : "an unnamed renderer") +
            (w->vsync_ ? ", in step with the display" : ", without vsync: frames are paced by the clock") + " at " +
            std::to_string(static_cast<int>(std::lround(1.0 / w->refreshPeriod_))) + " Hz");
  return w;
}

void SdlWindow::readRefreshPeriod() {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_.get());
  int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
  refreshPeriod_ = 1.0 / (hz > 0 ? hz : kDefaultRefreshHz);
}

SdlWindow::~SdlWindow() {
  renderer_.reset();
  sdlRenderer_.reset();
  window_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WindowMetrics SdlWindow::metrics() const {
  WindowMetrics m;
  SDL_GetWindowSize(window_.get(), &m.windowWidth, &m.windowHeight);
  SDL_GetRendererOutputSize(sdlRenderer_.get(), &m.pixelWidth, &m.pixelHeight);
  return m;
}

void SdlWindow::take(const SDL_Event& event, std::vector<InputEvent>& out) {
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
    renderer_->dropTextures();
    redrawRequested_ = true;
  }
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED: redrawRequested_ = true; break;
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        redrawRequested_ = true;
        readRefreshPeriod();
        break;
      default: break;
    }
  }
  translator_.translate(event, metrics(), out);
}

void SdlWindow::pollEvents(std::vector<InputEvent>& out) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) take(event, out);
}

void SdlWindow::waitEvents(std::vector<InputEvent>& out, double seconds) {
  SDL_Event event;
  // Whole milliseconds, rounded up: waking a little late beats spinning.
  int ms = seconds > 0 ? static_cast<int>(std::ceil(seconds * 1000.0)) : 0;
  if (ms > 0 && SDL_WaitEventTimeout(&event, ms)) take(event, out);
  pollEvents(out);
}

bool SdlWindow::takeRedrawRequest() {
  bool requested = redrawRequested_;
  redrawRequested_ = false;
  return requested;
}

void SdlWindow::present() { SDL_RenderPresent(sdlRenderer_.get()); }

void SdlWindow::setFullScreen(bool on) {
  if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::warning(std::string("Full screen not changed: ") + SDL_GetError());
}

void SdlWindow::setScreenSaverEnabled(bool enabled) {
  if (enabled)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

}  // namespace platform
