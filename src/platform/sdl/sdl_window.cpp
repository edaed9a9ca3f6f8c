#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/numbers.h"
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

// The test's pixel ratio from the environment: 1 when unset, or (said in the
// log) when it is no whole number from 1 to the largest.
int pixelRatioAsked() {
  const char* text = SDL_getenv(SdlWindow::kPixelRatioVariable);
  if (!text || !*text) return 1;
  long long ratio = 0;
  if (!base::parseWholeNumber(text, 1, SdlWindow::kMaxPixelRatio, ratio)) {
    Log::warning(std::string(SdlWindow::kPixelRatioVariable) + "=" + text + " is no whole number from 1 to " +
                 std::to_string(SdlWindow::kMaxPixelRatio) + "; drawing at the display's own density");
    return 1;
  }
  return static_cast<int>(ratio);
}

std::vector<DisplayArea> displayAreas() {
  std::vector<DisplayArea> areas;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(i, &r) == 0) areas.push_back({r.x, r.y, r.w, r.h});
  }
  return areas;
}

// Portrait, as large as the first display leaves room for, up to the
// layouts' own size (the window's minimum, set once it is open, may widen it).
WindowPlacement defaultPlacement() {
  WindowPlacement p;
  p.width = kLogicalWidth;
  p.height = kLogicalHeight;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    float fit = std::min({1.0f, kMaxScreenShare * static_cast<float>(usable.h) / static_cast<float>(kLogicalHeight),
                          kMaxScreenShare * static_cast<float>(usable.w) / static_cast<float>(kLogicalWidth)});
    p.height = std::max(160, static_cast<int>(static_cast<float>(kLogicalHeight) * fit));
    p.width = p.height * 9 / 16;
  }
  return p;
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

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, std::string& why, PreferenceStore* placements) {
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key is the game's
  std::unique_ptr<SdlWindow> w(new SdlWindow);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  w->videoStarted_ = true;
  w->targetRatio_ = pixelRatioAsked();

  std::optional<WindowPlacement> kept;
  if (placements) {
    std::string problem;
    kept = readWindowPlacement(*placements, displayAreas(), problem);
    if (!problem.empty()) Log::warning("The window opens as on a first run: " + problem);
  }
  WindowPlacement start = kept ? *kept : defaultPlacement();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (start.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = kept ? start.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  int y = kept ? start.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  w->window_.reset(SDL_CreateWindow(title.c_str(), x, y, start.width, start.height, flags));
  if (!w->window_) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // In points, both ways: the shorter side keeps its room whichever way the
  // window is turned.
  SDL_SetWindowMinimumSize(w->window_.get(), kMinWindowSide, kMinWindowSide);
  w->windowed_ = start;
  w->windowed_.fullScreen = false;
  if (!start.fullScreen) w->followPlacement();

  w->sdlRenderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!w->sdlRenderer_) {
    Log::warning(std::string("No accelerated drawing (") + SDL_GetError() + "), drawing in software");
    w->sdlRenderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!w->sdlRenderer_) {
    why = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  w->fitTarget();
  w->renderer_ = std::make_unique<SdlRenderer>(w->sdlRenderer_.get());
  w->translator_.setKnownSize(w->width(), w->height());
  if (placements) w->keeper_.emplace(*placements);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(w->sdlRenderer_.get(), &info) == 0) w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  w->readRefreshPeriod();
  Log::info(std::string("Drawing with ") + (info.name ? info.name : "an unnamed renderer") +
            (w->vsync_ ? ", in step with the display" : ", without vsync: frames are paced by the clock") + " at " +
            std::to_string(static_cast<int>(std::lround(1.0 / w->refreshPeriod_))) + " Hz, " +
            std::to_string(w->width()) + " x " + std::to_string(w->height()) + " pixels for " +
            std::to_string(w->pointWidth()) + " x " + std::to_string(w->pointHeight()) + " points");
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
  target_.reset();
  sdlRenderer_.reset();
  window_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::pointWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  return w;
}

int SdlWindow::pointHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  return h;
}

void SdlWindow::outputSize(int& width, int& height) const {
  SDL_Renderer* r = sdlRenderer_.get();
  SDL_Texture* target = SDL_GetRenderTarget(r);
  if (target) SDL_SetRenderTarget(r, nullptr);
  if (SDL_GetRendererOutputSize(r, &width, &height) != 0) width = height = 0;
  if (target) SDL_SetRenderTarget(r, target);
}

void SdlWindow::fitTarget() {
  if (targetRatio_ <= 1) return;
  int w = 0, h = 0;
  outputSize(w, h);
  const int wantW = w * targetRatio_, wantH = h * targetRatio_;
  int haveW = 0, haveH = 0;
  if (target_) SDL_QueryTexture(target_.get(), nullptr, nullptr, &haveW, &haveH);
  if (target_ && haveW == wantW && haveH == wantH) return;
  SDL_SetRenderTarget(sdlRenderer_.get(), nullptr);
  target_.reset();
  if (w <= 0 || h <= 0) return;
  target_.reset(SDL_CreateTexture(sdlRenderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, wantW,
                                  wantH));
  if (!target_ || SDL_SetRenderTarget(sdlRenderer_.get(), target_.get()) != 0) {
    Log::warning("No drawing target of " + std::to_string(wantW) + " x " + std::to_string(wantH) + " (" +
                 SDL_GetError() + "): drawing at the display's own density");
    target_.reset();
    SDL_SetRenderTarget(sdlRenderer_.get(), nullptr);
    return;
  }
  SDL_SetTextureScaleMode(target_.get(), SDL_ScaleModeLinear);
  redrawRequested_ = true;
}

WindowMetrics SdlWindow::metrics() const {
  WindowMetrics m;
  SDL_GetWindowSize(window_.get(), &m.windowWidth, &m.windowHeight);
  // What the engine draws into: the test's target when there is one.
  SDL_GetRendererOutputSize(sdlRenderer_.get(), &m.pixelWidth, &m.pixelHeight);
  return m;
}

void SdlWindow::take(const SDL_Event& event, std::vector<InputEvent>& out) {
  if (event.type == SDL_RENDER_DEVICE_RESET) target_.reset();  // gone with the device
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
    renderer_->dropTextures();
    fitTarget();
    redrawRequested_ = true;
  }
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED: redrawRequested_ = true; break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        fitTarget();
        followPlacement();
        redrawRequested_ = true;
        break;
      case SDL_WINDOWEVENT_MOVED: followPlacement(); break;
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        fitTarget();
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

void SdlWindow::present() {
  SDL_Renderer* r = sdlRenderer_.get();
  if (target_) {
    // The picture drawn at the test's density, shown in the window's pixels.
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderCopy(r, target_.get(), nullptr, nullptr);
    SDL_RenderPresent(r);
    SDL_SetRenderTarget(r, target_.get());
    return;
  }
  SDL_RenderPresent(r);
}

bool SdlWindow::fullScreen() const { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::setFullScreen(bool on) {
  if (on == fullScreen()) return;
  if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warning(std::string("Full screen not changed: ") + SDL_GetError());
    return;
  }
  // Not every desktop gives the window its size back (a display without a
  // window manager keeps the full-screen size): it is asked for again.
  if (!on) {
    SDL_SetWindowSize(window_.get(), windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
  }
  placementChanged_ = true;
}

WindowPlacement SdlWindow::placement() const {
  WindowPlacement p = windowed_;
  p.fullScreen = fullScreen();
  return p;
}

// Out of full screen, the window's size and place are the ones to come back to.
void SdlWindow::followPlacement() {
  placementChanged_ = true;
  if (fullScreen()) return;
  SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_.get(), &windowed_.width, &windowed_.height);
}

void SdlWindow::keepPlacement(double now) {
  if (!keeper_) return;
  if (placementChanged_) keeper_->changed(placement(), now);
  placementChanged_ = false;
  keeper_->tick(now);
}

void SdlWindow::keepPlacementNow() {
  if (keeper_) keeper_->flush(placement());
  placementChanged_ = false;
}

void SdlWindow::setScreenSaverEnabled(bool enabled) {
  if (enabled)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

}  // namespace platform
