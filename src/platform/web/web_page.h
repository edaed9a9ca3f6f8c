#pragma once
// The page the game runs in: its input, visibility and closing handed to the
// engine as they come, the screen laid out again whenever the canvas's size or
// the device pixel ratio changes, one engine step (and a drawing when the
// picture changed) on each of the browser's animation frames, and the data
// folder stored in the browser after every frame that wrote to it.

#include <functional>
#include <memory>
#include <string>

#include "platform/colour_scheme.h"
#include "platform/engine.h"
#include "platform/viewport.h"
#include "platform/web/canvas_renderer.h"

namespace platform {

class WebPage {
 public:
  // Mounts `dataFolder` on the browser's persistent storage and reads back what
  // it held; `ready` runs once it is there (later, from the browser's event loop).
  static void loadData(const std::string& dataFolder, std::function<void()> ready);

  // The page's address of a folder beside it, or "" when the page is not served over HTTP.
  static std::string folderUrl(const std::string& folder);
  static bool openLink(const std::string& url);
  // The system's light or dark preference, as the page's `prefers-color-scheme`
  // says it; the page tells each change from the time it starts.
  static std::shared_ptr<SettableColourScheme> colourSchemes();

  // Starts the frames; `afterQuit` runs once the game has asked to quit or the page is closing.
  WebPage(Engine& engine, std::function<void()> afterQuit);
  ~WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  CanvasRenderer& renderer() { return renderer_; }
  long frames() const { return frames_; }
  // Whether the last frame drew the picture (it had changed).
  bool drewLastFrame() const { return drewLast_; }

  // From the page's listeners and frames (web_page.js); frame is false once the game has quit.
  void input(const InputEvent& event);
  bool frame(float dt);
  // The canvas's box in CSS pixels and the device pixel ratio, as the browser
  // gives them: bounded, they become the screen's size in drawing pixels (told
  // to the engine when it changed) and the ratio pointer positions are read at.
  void resize(double cssWidth, double cssHeight, double pixelRatio);
  // A pointer at a place on the canvas in CSS pixels.
  void pointer(InputEvent::Type type, double cssX, double cssY);

 private:
  void finish();

  Engine& engine_;
  std::function<void()> afterQuit_;
  CanvasRenderer renderer_;
  bool finished_ = false;
  bool drawn_ = false;
  bool drewLast_ = false;
  long frames_ = 0;
  PageViewport viewport_;
};

}  // namespace platform
