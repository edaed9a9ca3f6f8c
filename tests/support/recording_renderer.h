#pragma once
// A renderer that draws nothing and keeps what it was asked to draw, for tests
// that look at the order and colours of a frame.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/renderer.h"

namespace testing_support {

// Records fills and texts in drawing order.
class RecordingRenderer : public platform::Renderer {
 public:
  struct Op {
    std::string what;  // "fill" or the text drawn
    platform::Rect rect;
    platform::Color color;
  };
  std::vector<Op> ops;
  void beginFrame(int, int, platform::Color) override { ops.clear(); }
  void fill(platform::Shape, const platform::Rect& r, platform::Color c, float) override {
    ops.push_back({"fill", r, c});
  }
  void text(std::string_view utf8, platform::Vec2 origin, const platform::TextStyle& style,
            platform::Color c) override {
    ops.push_back({std::string(utf8), {origin.x, origin.y, measure(utf8, style), style.size}, c});
  }
  void pushClip(const platform::Rect&) override {}
  void popClip() override {}
  void endFrame() override {}
  float measure(std::string_view utf8, const platform::TextStyle& style) override {
    return static_cast<float>(utf8.size()) * style.size * 0.5f;
  }
  float lineHeight(const platform::TextStyle& style) override { return style.size; }

  // The place among the ops of the last fill of that colour (alpha aside) at
  // least `width` pixels wide; -1 when none.
  int lastFill(std::uint32_t rgb, float width) const {
    for (std::size_t i = ops.size(); i-- > 0;) {
      const platform::Color c = ops[i].color;
      const std::uint32_t opRgb = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
      if (ops[i].what == "fill" && opRgb == rgb && ops[i].rect.w >= width) return static_cast<int>(i);
    }
    return -1;
  }
};

}  // namespace testing_support
