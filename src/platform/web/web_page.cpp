#include "platform/web/web_page.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/key_names.h"
#include "platform/web/web_page_js.h"

namespace platform {
namespace {

WebPage* page = nullptr;
std::function<void()> dataReady;

}  // namespace

void WebPage::loadData(const std::string& dataFolder, std::function<void()> ready) {
  dataReady = std::move(ready);
  wendrip_page_load_data(dataFolder.c_str());
}

std::string WebPage::folderUrl(const std::string& folder) {
  char* url = wendrip_page_folder_url(folder.c_str());
  std::string result = url ? url : "";
  std::free(url);
  return result;
}

bool WebPage::openLink(const std::string& url) { return wendrip_page_open_link(url.c_str()) != 0; }

std::shared_ptr<SettableColourScheme> WebPage::colourSchemes() {
  static const auto schemes = std::make_shared<SettableColourScheme>();
  return schemes;
}

WebPage::WebPage(Engine& engine, std::function<void()> afterQuit) : engine_(engine), afterQuit_(std::move(afterQuit)) {
  page = this;
  engine_.setTextMeasurer(&renderer_);
  // Measures the canvas (resize) before the first frame, then listens.
  wendrip_page_start();
}

WebPage::~WebPage() {
  if (page == this) page = nullptr;
}

void WebPage::input(const InputEvent& event) {
  if (finished_) return;
  engine_.handle(event);
  if (engine_.quitRequested()) finish();
}

void WebPage::resize(double cssWidth, double cssHeight, double pixelRatio) {
  if (finished_) return;
  const ViewportPixels& fitted = viewport_.measure(cssWidth, cssHeight, pixelRatio);
  if (fitted.width == engine_.screenWidth() && fitted.height == engine_.screenHeight()) return;
  InputEvent event;
  event.type = InputEvent::Type::Resize;
  event.width = fitted.width;
  event.height = fitted.height;
  // The picture at a new size differs, so the next frame draws it on the canvas made that size.
  input(event);
}

void WebPage::pointer(InputEvent::Type type, double cssX, double cssY) {
  InputEvent event;
  event.type = type;
  if (viewport_.toPixels(cssX, cssY, event.position)) input(event);
}

bool WebPage::frame(float dt) {
  if (finished_) return false;
  engine_.step(dt);
  ++frames_;
  if (engine_.quitRequested()) {
    finish();
    return false;
  }
  // The canvas keeps its picture between frames, so only a change is drawn.
  if (engine_.pictureChanged() || !drawn_) {
    engine_.draw(renderer_);
    drawn_ = true;
    drewLast_ = true;
  } else {
    drewLast_ = false;
  }
  return true;
}

void WebPage::finish() {
  if (finished_) return;
  finished_ = true;
  if (afterQuit_) afterQuit_();
  wendrip_page_sync_data();
}

}  // namespace platform

using platform::InputEvent;

extern "C" {

EMSCRIPTEN_KEEPALIVE void wendrip_page_data_ready() {
  if (auto ready = std::move(platform::dataReady)) ready();
}

EMSCRIPTEN_KEEPALIVE int wendrip_page_frame(double dt) {
  if (!platform::page || !platform::page->frame(static_cast<float>(dt))) return 0;
  return platform::page->drewLastFrame() ? 2 : 1;
}

EMSCRIPTEN_KEEPALIVE void wendrip_page_resize(double cssWidth, double cssHeight, double pixelRatio) {
  if (platform::page) platform::page->resize(cssWidth, cssHeight, pixelRatio);
}

// A pointer in CSS pixels from the canvas's corner: 0 down, 1 up, 2 a move.
EMSCRIPTEN_KEEPALIVE void wendrip_page_pointer(int type, double cssX, double cssY) {
  if (!platform::page) return;
  platform::page->pointer(type == 0   ? InputEvent::Type::PointerDown
                          : type == 1 ? InputEvent::Type::PointerUp
                                      : InputEvent::Type::PointerMove,
                          cssX, cssY);
}

EMSCRIPTEN_KEEPALIVE void wendrip_page_key(int key) {
  if (!platform::page) return;
  InputEvent e;
  e.type = InputEvent::Type::Key;
  e.key = key == 1 ? platform::Key::Space : platform::Key::Back;
  platform::page->input(e);
}

// A keydown: modifiers 1 Shift, 2 Alt, 4 Ctrl, 8 Meta (Cmd), 16 a repeat.
// Returns 1 when the game takes the key; the engine lets a repeat act only for
// the keys that repeat when held, as in the window.
EMSCRIPTEN_KEEPALIVE int wendrip_page_keydown(const char* code, const char* key, int modifiers) {
  if (!platform::page || !code || !key) return 0;
  InputEvent e;
  if (!platform::browserKey(code, key, (modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0,
                            (modifiers & 8) != 0, e))
    return 0;
  e.repeat = (modifiers & 16) != 0;
  platform::page->input(e);
  return 1;
}

EMSCRIPTEN_KEEPALIVE void wendrip_page_pause(int paused) {
  if (!platform::page) return;
  InputEvent e;
  e.type = InputEvent::Type::Pause;
  e.paused = paused != 0;
  platform::page->input(e);
}

// The page's preference: 2 dark, 1 light, 0 none.
EMSCRIPTEN_KEEPALIVE void wendrip_page_colour_scheme(int scheme) {
  platform::WebPage::colourSchemes()->set(scheme == 2   ? platform::ColourScheme::Dark
                                          : scheme == 1 ? platform::ColourScheme::Light
                                                        : platform::ColourScheme::NoPreference);
}

EMSCRIPTEN_KEEPALIVE void wendrip_page_quit() {
  if (!platform::page) return;
  InputEvent e;
  e.type = InputEvent::Type::Quit;
  platform::page->input(e);
}
}
