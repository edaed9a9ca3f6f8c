#pragma once
// Drawing on the page's canvas through the browser's 2D context; text in the
// browser's fonts, measured by the browser, so layout and drawing agree.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/renderer.h"

namespace platform {

class CanvasRenderer : public Renderer {
 public:
  float measure(std::string_view utf8, const TextStyle& style) override;
  float lineHeight(const TextStyle& style) override;

  void beginFrame(int width, int height, Color clear) override;
  void fill(Shape shape, const Rect& rect, Color color, float cornerRadius = 0) override;
  void text(std::string_view utf8, Vec2 origin, const TextStyle& style, Color color) override;
  void pushClip(const Rect& rect) override;
  void popClip() override;
  void endFrame() override;

  // The largest font drawn, in pixels; larger sizes are drawn at this one.
  static constexpr int kMaxPixels = 512;
  // Font pixels of a style: whole pixels as the window draws them, 0 for none.
  static int pixelSize(const TextStyle& style);

 private:
  bool clippedAway() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }

  int width_ = 0, height_ = 0;
  std::vector<Rect> clips_;
  // Widths by text, face, language and size: layout asks for the same runs every frame.
  std::unordered_map<std::string, float> widths_;
};

}  // namespace platform
