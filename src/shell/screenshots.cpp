#include "shell/screenshots.h"

#include <string>

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"

void Screenshots::TakeScreenshot(platform::Engine& engine) {
  platform::Device* device = engine.services().device;
  if (!device) {
    platform::Log::error("no screen capture: the engine has no device");
    return;
  }
  const std::string path = std::string(kScreenshotFolder) + "/ScreenShot_" + std::to_string(engine.screenWidth()) +
                           "x" + std::to_string(engine.screenHeight()) + "_" +
                           std::to_string(device->randomInt(0, 999999)) + ".png";
  // The device resolves the relative path in the data folder and logs a failure.
  device->captureScreen(path);
}
