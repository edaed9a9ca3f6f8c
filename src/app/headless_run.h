#pragma once
// The headless front end: the game stepped by a command script, or run for
// a number of frames and captured to a PNG file.

#include <iosfwd>
#include <string>

#include "platform/headless/driver.h"

class GameApp;
namespace platform {
class Renderer;
}

// Draws the current frame and writes it as a PNG file.
using CaptureFunction = std::function<bool(const std::string& path, std::string& error)>;

// The driver's hooks over the game; `capture` draws screenshots.
platform::ScriptDriver::Hooks driverHooks(GameApp& app, CaptureFunction capture);

// Runs a command script (a file, or "-" for standard input); the exit status.
int runScript(GameApp& app, const std::string& scriptPath, CaptureFunction capture, std::ostream& out);
