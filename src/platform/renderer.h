#pragma once
// The one drawing interface every back end implements (the window, the
// off-screen renderer, the browser canvas). Coordinates are pixels, y down.

#include <string_view>

#include "platform/geometry.h"

namespace platform {

enum class Shape { Rect, RoundedRect, Circle, TriangleUp, TriangleDown, TriangleLeft, TriangleRight };

enum class FontFace { Regular, Bold };

struct TextStyle {
  float size = 32;  // pixel height of the font
  FontFace face = FontFace::Regular;
  std::string_view language;  // "JP" picks the CJK font first
};

// Text measuring, shared by layout (which wraps) and drawing.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Advance width of a run of UTF-8 text, in pixels.
  virtual float measure(std::string_view utf8, const TextStyle& style) = 0;
  // Distance between baselines.
  virtual float lineHeight(const TextStyle& style) = 0;
};

class Renderer : public TextMeasurer {
 public:
  virtual void beginFrame(int width, int height, Color clear) = 0;
  virtual void fill(Shape shape, const Rect& rect, Color color, float cornerRadius = 0) = 0;
  // Draws one run with its top-left at `origin`.
  virtual void text(std::string_view utf8, Vec2 origin, const TextStyle& style, Color color) = 0;
  // Nested clips intersect; drawing outside the innermost clip is dropped.
  virtual void pushClip(const Rect& rect) = 0;
  virtual void popClip() = 0;
  virtual void endFrame() = 0;
};

}  // namespace platform
