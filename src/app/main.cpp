// wendrip: the game in a window, or headless under a command script.

#include <SDL.h>

#include <iostream>
#include <memory>
#include <vector>

#include "app/game.h"
#include "app/headless_run.h"
#include "app/process_signals.h"
#include "platform/log.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/portal_colour_scheme.h"
#include "platform/sdl/sdl_window.h"
#include "progress/play_options.h"

namespace {

constexpr int kHeadlessWidth = 1080, kHeadlessHeight = 1920;

// Draws the game's current frame off screen and writes it as a PNG file.
bool captureOffscreen(GameApp& app, std::unique_ptr<platform::OffscreenTarget>& target, const std::string& path,
                      std::string& error) {
  platform::Engine& engine = app.engine();
  if (!target || target->width() != engine.screenWidth() || target->height() != engine.screenHeight()) {
    target = platform::OffscreenTarget::create(engine.screenWidth(), engine.screenHeight());
    if (!target) {
      error = "cannot make an off-screen image of " + std::to_string(engine.screenWidth()) + "x" +
              std::to_string(engine.screenHeight());
      return false;
    }
  }
  engine.setTextMeasurer(&target->renderer());
  engine.draw(target->renderer());
  if (!target->savePng(path)) {
    error = "cannot write the screen capture " + path;
    return false;
  }
  return true;
}

int runHeadless(GameApp& app) {
  const Options& o = app.options();
  platform::Engine& engine = app.engine();
  engine.setScreenSize(o.width ? o.width : kHeadlessWidth, o.height ? o.height : kHeadlessHeight);
  std::unique_ptr<platform::OffscreenTarget> target;
  CaptureFunction capture = [&](const std::string& path, std::string& error) {
    return captureOffscreen(app, target, path, error);
  };
  app.device().setCaptureHook([&](const std::string& path) {
    std::string error;
    bool ok = capture(path, error);
    if (!ok) platform::Log::error(error);
    return ok;
  });
  if (!o.script.empty()) return runScript(app, o.script, capture, std::cout);
  if (o.capture.empty()) {
    std::cerr << "wendrip: --headless needs --script FILE or --capture FILE.png\n" << usageText();
    return 2;
  }
  for (int i = 0; i < o.captureFrames && !engine.quitRequested() && !quitSignalled(); ++i) engine.step(o.dt);
  std::string error;
  bool captured = capture(o.capture, error);
  engine.quit();
  if (!captured) {
    std::cerr << "wendrip: " << error << "\n";
    return 1;
  }
  std::cout << o.capture << "\n";
  return 0;
}

int runWindow(GameApp& app) {
  const Options& o = app.options();
  // The desktop's light or dark preference, for the system's theme; asked at
  // once when the game follows it, so the answer is there by the first frames.
  auto colourSchemes = std::make_shared<platform::PortalColourScheme>();
  app.device().setColourSchemeSource(colourSchemes);
  if (readPlayOptions(app.prefs()).theme == Theme::System) colourSchemes->current();
  std::string error;
  // The window opens where the player left it, and keeps its place in the store.
  auto opened = platform::SdlWindow::open("Wendrip", error, &app.prefs());
  if (!opened) {
    std::cerr << "wendrip: cannot open a window: " << error << "\n";
    return 1;
  }
  platform::SdlWindow& window = *opened;
  platform::Engine& engine = app.engine();
  engine.setScreenSize(window.width(), window.height());
  engine.setTextMeasurer(&window.renderer());
  app.device().setFullScreenHook([&window](bool on) { window.setFullScreen(on); });
  app.device().setFullScreenStateHook([&window] { return window.fullScreen(); });
  app.device().setScreenSleepHook([&window](platform::ScreenSleep mode) {
    window.setScreenSaverEnabled(mode != platform::ScreenSleep::NeverSleep);
  });
  std::unique_ptr<platform::OffscreenTarget> target;
  app.device().setCaptureHook([&](const std::string& path) {
    std::string why;
    bool ok = captureOffscreen(app, target, path, why);
    engine.setTextMeasurer(&window.renderer());
    if (!ok) platform::Log::error(why);
    return ok;
  });

  platform::FrameLoop loop(engine, window, quitSignalled);
  while (loop.runFrame()) {
    if (loop.frames() == o.captureFrames && !o.capture.empty()) {
      std::string why;
      // Told at once: the game plays on, and whoever waits for the capture reads it now.
      if (captureOffscreen(app, target, o.capture, why))
        std::cout << o.capture << std::endl;
      else
        std::cerr << "wendrip: " << why << "\n";
      engine.setTextMeasurer(&window.renderer());
    }
  }
  // The window goes before the game does.
  app.device().setFullScreenHook({});
  app.device().setFullScreenStateHook({});
  app.device().setScreenSleepHook({});
  app.device().setCaptureHook({});
  app.device().setColourSchemeSource(nullptr);
  engine.setTextMeasurer(nullptr);
  return 0;
}

// What was printed must have arrived: output lost to a full disk is a failure.
int withOutputChecked(int status) {
  std::cout.flush();
  if (std::cout) return status;
  std::cerr << "wendrip: cannot write to standard output\n";
  return status != 0 ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
  installProcessSignals();
  std::string error;
  auto options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "wendrip: " << error << "\n" << usageText();
    return 2;
  }
  if (options->help) {
    std::cout << usageText();
    return withOutputChecked(0);
  }
  if (!options->headless) {
    std::string why;
    if (!platform::SdlWindow::displayAvailable(why)) {
      std::cerr << "wendrip: no display to open a window on (" << why
                << "). Without one, run the headless driver: wendrip --headless --script FILE, "
                   "or capture the screen: wendrip --headless --capture shot.png\n";
      return 2;
    }
  }
  GameApp app(*options);
  if (!app.start(error)) {
    std::cerr << "wendrip: " << error << "\n";
    return 1;
  }
  return withOutputChecked(options->headless ? runHeadless(app) : runWindow(app));
}
