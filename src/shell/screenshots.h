#pragma once
// The space key's screen capture.

namespace platform {
class Engine;
}

// Screen captures go to this folder, relative to the data folder.
inline constexpr char kScreenshotFolder[] = "Screenshots";

// Saves a capture of the whole screen as a PNG file in the screenshot folder.
struct Screenshots {
  static void TakeScreenshot(platform::Engine& engine);
};
