/*
 * Gives a test a running engine whose screens come from JSON text. show() stores the text as a
 * layout, loads it and steps one frame; frames() steps further, and tap() turns a widget's
 * rectangle into a down and an up event. Recorder scripts named in the layout append lines to one
 * journal shared by the whole program, which the test then compares or clears. Constructing a
 * fixture empties that journal, so a second one made in mid-test would wipe the first one's lines.
 */
#pragma once
// An engine over in-memory layout files, with scripts that record what
// happens to them.

#include <memory>
#include <string>
#include <vector>

#include "memory_files.h"
#include "platform/engine.h"
#include "platform/layout_file.h"
#include "platform/message_box.h"
#include "platform/renderer.h"
#include "recording_renderer.h"

namespace testing_support {

inline std::vector<std::string>& journal() {
  // A static inside an inline function is one object however many source files include this
  // header.
  static std::vector<std::string> lines;
  return lines;
}

// Writes its life cycle and the operations it receives to the journal.
class Recorder : public platform::Script {
 public:
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onApplicationPause(bool paused) override { note(paused ? "pause:true" : "pause:false"); }
  void onApplicationQuit() override { note("quit"); }
  // The table is built on the first call and shared by all Recorders; Keeper inherits it and so
  // answers the same operations.
  const platform::OperationTable& operations() const override {
    static const platform::OperationTable table =
        platform::OperationTable::of<Recorder>().add("Ping", &Recorder::Ping).add("Named", &Recorder::Named).done();
    return table;
  }
  void Ping(std::int32_t value) { note("Ping " + std::to_string(value)); }
  void Named(const std::string& text) { note("Named " + text); }
  // The widget's name goes in front so that one journal can tell widgets apart: Ping(7) on Leaf
  // gives "Leaf:Ping 7".
  void note(const std::string& what) { journal().push_back(widget().name() + ":" + what); }
};

// Asks to survive changes of screen as soon as it wakes.
class Keeper : public Recorder {
 public:
  void awake() override {
    Recorder::awake();
    engine().keepAcrossScreens(widget());
  }
};

// Both clips last 0.2 s, two steps of kDt. Tests look widgets up by these names, as in
// "Box/Buttons/Button3".
inline const char* kMessageBoxLayout = R"({
  "root": {"name": "MessageBox", "anchor": "stretch", "touch": true, "scripts": ["MessageBoxScript"],
    "children": [{"name": "Box", "size": [800, 500],
      "animations": {"clips": {"in": {"scale": [[0, 0.8, 0.8], [0.2, 1, 1]]}, "out": {"opacity": [[0, 1], [0.2, 0]]}},
                     "triggers": {"Show": "in", "Hide": "out"}},
      "children": [
        {"name": "Title", "label": {"text": ""}},
        {"name": "Text", "label": {"text": ""}},
        {"name": "Buttons", "anchor": "stretch-bottom", "size": [0, 120], "children": [
          {"name": "Button1", "button": {"op": "MessageBoxAnswer", "arg": 1}, "children": [{"name": "Label", "label": {}}]},
          {"name": "Button2", "button": {"op": "MessageBoxAnswer", "arg": 2}, "children": [{"name": "Label", "label": {}}]},
          {"name": "Button3", "button": {"op": "MessageBoxAnswer", "arg": 3}, "children": [{"name": "Label", "label": {}}]}
        ]}
      ]}]}
})";

class EngineFixture {
 public:
  // With a device, when given one (the engine's full screen is the device's).
  explicit EngineFixture(platform::Device* device = nullptr)
      : layouts(files), engine(registry, layouts, platform::Services{&files, nullptr, nullptr, device}) {
    journal().clear();
    registry.add<Recorder>("Recorder");
    registry.add<Keeper>("Keeper");
    platform::registerPlatformScripts(registry);
    files.putLayout("Prefabs/MessageBox", kMessageBoxLayout);
    // The same size as the referenceResolution in show(), so one canvas unit is one pixel.
    engine.setScreenSize(1080, 1920);
  }

  // Loads a screen from layout text and steps to it.
  void show(const std::string& name, const std::string& rootJson) {
    files.putLayout(platform::LayoutLibrary::screenPath(name),
                    R"({"referenceResolution": [1080, 1920], "root": )" + rootJson + "}");
    layouts.clearCache();
    engine.loadScreen(name);
    engine.step(kDt);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(kDt);
  }

  // A tap at the centre of a widget, through the hit test.
  void tap(const platform::Widget& w) {
    // Brings the rectangles up to date first, or a widget changed since the last frame could be
    // tapped where it used to be.
    engine.layout();
    platform::Rect r = engine.canvasToScreen(w.worldRect());
    tapAt({r.x + r.w / 2, r.y + r.h / 2});
  }
  void tapAt(platform::Vec2 pixels) {
    platform::InputEvent down;
    down.type = platform::InputEvent::Type::PointerDown;
    down.position = pixels;
    engine.handle(down);
    platform::InputEvent up = down;
    up.type = platform::InputEvent::Type::PointerUp;
    engine.handle(up);
  }

  static constexpr float kDt = 0.1f;
  // Order matters: layouts is built from files, and engine from registry, layouts and files, so
  // each is declared after what it is given.
  MemoryFileSystem files;
  platform::ScriptRegistry registry;
  platform::LayoutLibrary layouts;
  platform::Engine engine;
};

}  // namespace testing_support
