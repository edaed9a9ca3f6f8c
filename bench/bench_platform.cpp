// The engine's own costs: a frame of a 300-widget screen, unchanged and with
// every label rewritten, and loading a 300-widget layout file.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/layout_file.h"
#include "platform/renderer.h"

namespace {

// 100 rows of a panel, a label and a button, each with a text: 300 widgets
// and 300 labels under the root.
std::string screenOf300() {
  std::string rows;
  for (int i = 0; i < 100; ++i) {
    if (i) rows += ",";
    std::string n = std::to_string(i);
    rows +=
        R"({"name": "Row)" + n + R"(", "anchor": "top", "size": [1000, 18], "pos": [0, -)" + std::to_string(i * 19) +
        R"(], "image": {"radius": 6}, "color": "#FFFFFF", "label": {"text": "Row", "size": 12, "align": "left"}, "children": [
              {"name": "Label)" +
        n + R"(", "anchor": "stretch", "label": {"text": "Row <color=red>)" + n + R"(</color>", "size": 14}},
              {"name": "Button)" +
        n +
        R"(", "anchor": "right", "size": [60, 18], "button": {"op": "Nothing"}, "image": {}, "label": {"text": "Go", "size": 12}}]})";
  }
  return R"({"referenceResolution": [1080, 1920], "root": {"name": "Root", "anchor": "stretch", "children": [)" + rows +
         "]}}";
}

class NullFiles : public platform::FileSystem {
 public:
  std::string layout = screenOf300();
  std::string assetFolder() const override { return "/a"; }
  std::string dataFolder() const override { return "/d"; }
  bool exists(const std::string&) const override { return true; }
  std::optional<std::uint64_t> fileSize(const std::string&) const override { return layout.size(); }
  std::optional<platform::Bytes> readAllBytes(const std::string&) const override {
    return platform::Bytes(layout.begin(), layout.end());
  }
  bool writeAllBytes(const std::string&, const platform::Bytes&) override { return false; }
  bool copy(const std::string&, const std::string&) override { return false; }
  bool remove(const std::string&) override { return false; }
  bool rename(const std::string&, const std::string&) override { return false; }
  bool createFolder(const std::string&) override { return false; }
  std::vector<std::string> list(const std::string&, std::string_view) const override { return {}; }
};

// Draws nothing but measures like a font with fixed advances.
class NullRenderer : public platform::Renderer {
 public:
  long calls = 0;
  void beginFrame(int, int, platform::Color) override {}
  void fill(platform::Shape, const platform::Rect&, platform::Color, float) override { ++calls; }
  void text(std::string_view, platform::Vec2, const platform::TextStyle&, platform::Color) override { ++calls; }
  void pushClip(const platform::Rect&) override {}
  void popClip() override {}
  void endFrame() override {}
  float measure(std::string_view s, const platform::TextStyle& st) override {
    return static_cast<float>(s.size()) * st.size * 0.55f;
  }
  float lineHeight(const platform::TextStyle& st) override { return st.size * 1.2f; }
};

struct Screen300 {
  NullFiles files;
  platform::ScriptRegistry scripts;
  platform::LayoutLibrary layouts{files};
  platform::Engine engine{scripts, layouts, platform::Services{&files}};
  NullRenderer renderer;
  Screen300() {
    engine.loadScreen("Bench");
    engine.step(1.0f / 60);
    engine.draw(renderer);
  }
};

void BM_FrameUnchanged(benchmark::State& state) {
  Screen300 s;
  for (auto _ : state) {
    s.engine.step(1.0f / 60);
    s.engine.draw(s.renderer);
  }
  benchmark::DoNotOptimize(s.renderer.calls);
}
BENCHMARK(BM_FrameUnchanged);

// The two halves of that frame.
void BM_StepUnchanged(benchmark::State& state) {
  Screen300 s;
  for (auto _ : state) s.engine.step(1.0f / 60);
}
BENCHMARK(BM_StepUnchanged);

void BM_DrawUnchanged(benchmark::State& state) {
  Screen300 s;
  for (auto _ : state) s.engine.draw(s.renderer);
}
BENCHMARK(BM_DrawUnchanged);

void BM_FrameEveryLabelChanged(benchmark::State& state) {
  Screen300 s;
  std::vector<platform::Widget*> labels;
  for (int i = 0; i < 100; ++i)
    for (const char* kind : {"Row", "Label", "Button"}) labels.push_back(s.engine.find(kind + std::to_string(i)));
  long n = 0;
  for (auto _ : state) {
    ++n;
    for (auto* l : labels) l->setText("Value <color=red>" + std::to_string(n) + "</color>");
    s.engine.step(1.0f / 60);
    s.engine.draw(s.renderer);
  }
}
BENCHMARK(BM_FrameEveryLabelChanged);

void BM_LoadLayout300(benchmark::State& state) {
  NullFiles files;
  platform::ScriptRegistry scripts;
  for (auto _ : state) {
    platform::LayoutLibrary layouts(files);  // a fresh cache: read, parse and build each time
    auto root = layouts.build("Screens/Bench", scripts);
    benchmark::DoNotOptimize(root.get());
  }
}
BENCHMARK(BM_LoadLayout300);

}  // namespace
