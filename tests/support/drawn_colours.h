#pragma once
// What one frame puts on screen, as colours a player sees: a renderer that
// draws nothing, keeps every fill and text run with the clip it was drawn in,
// and tells, for each run, the colour its text shows in and the colour under
// it, each blended down from what was drawn there before (and over it after),
// as the renderers blend. With the contrast of two colours as the web's
// accessibility guidelines measure it.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/renderer.h"

namespace testing_support {

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
inline double relativeLuminance(platform::Color c) {
  auto linear = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// From 1 (the same luminance) to 21 (black on white).
inline double contrastRatio(platform::Color a, platform::Color b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` over `under` at top's opacity; the result is opaque.
inline platform::Color blendOver(platform::Color top, platform::Color under) {
  const double a = top.a / 255.0;
  auto mix = [a](std::uint8_t t, std::uint8_t u) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(t * a + u * (1 - a)), 0l, 255l));
  };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

// A colour in OKLab: lightness L from 0 to 1, and a, b across the hues.
struct OkLab {
  double L, a, b;
};
inline OkLab okLab(platform::Color c) {
  auto linear = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double r = linear(c.r), g = linear(c.g), bl = linear(c.b);
  const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * bl);
  const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * bl);
  const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * bl);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}
// How far apart two colours lie across the hues, their lightness aside.
inline double hueDistance(platform::Color p, platform::Color q) {
  const OkLab a = okLab(p), b = okLab(q);
  return std::hypot(a.a - b.a, a.b - b.b);
}

class DrawnColours : public platform::Renderer {
 public:
  struct Fill {
    platform::Shape shape;
    platform::Rect rect;
    std::optional<platform::Rect> clip;
    platform::Color color;
    float radius;
  };
  struct Run {
    std::string text;
    platform::Rect rect;  // its advance and its line, from its top-left corner
    std::optional<platform::Rect> clip;
    platform::Color color;
    float pixels;
    std::size_t order;  // among the fills: drawn after fills_[0 .. order)
  };
  // What a player sees of a run at one of its points.
  struct Seen {
    platform::Color text, under;
    double contrast;
  };

  explicit DrawnColours(platform::TextMeasurer& measurer) : measurer_(measurer) {}

  platform::Color clearColour() const { return clear_; }
  const std::vector<Fill>& fills() const { return fills_; }
  const std::vector<Run>& runs() const { return runs_; }

  void beginFrame(int width, int height, platform::Color clear) override {
    width_ = width;
    height_ = height;
    clear_ = clear;
    fills_.clear();
    runs_.clear();
    clips_.clear();
  }
  void fill(platform::Shape shape, const platform::Rect& rect, platform::Color color, float radius) override {
    fills_.push_back({shape, rect, clip(), color, radius});
  }
  void text(std::string_view utf8, platform::Vec2 origin, const platform::TextStyle& style,
            platform::Color color) override {
    const platform::Rect r{origin.x, origin.y, measurer_.measure(utf8, style), measurer_.lineHeight(style)};
    runs_.push_back({std::string(utf8), r, clip(), color, style.size, fills_.size()});
  }
  void pushClip(const platform::Rect& rect) override {
    std::optional<platform::Rect> inner = clip();
    clips_.push_back(inner ? intersect(*inner, rect) : rect);
  }
  void popClip() override {
    if (!clips_.empty()) clips_.pop_back();
  }
  void endFrame() override {}
  float measure(std::string_view utf8, const platform::TextStyle& style) override {
    return measurer_.measure(utf8, style);
  }
  float lineHeight(const platform::TextStyle& style) override { return measurer_.lineHeight(style); }

  // Whether a fill drawn after the run covers the whole window: the run lies
  // under a box's dimmer, or out of sight.
  bool underAVeil(const Run& run) const {
    for (std::size_t i = run.order; i < fills_.size(); ++i) {
      const Fill& f = fills_[i];
      const platform::Rect seen = f.clip ? intersect(f.rect, *f.clip) : f.rect;
      if (f.color.a > 0 && seen.x <= 0.5f && seen.y <= 0.5f && seen.x + seen.w >= static_cast<float>(width_) - 0.5f &&
          seen.y + seen.h >= static_cast<float>(height_) - 0.5f)
        return true;
    }
    return false;
  }

  // The run as seen at three points across its middle line (a quarter in from
  // either end, and its centre), the points its clip hides or an opaque fill
  // drawn after it covers left out.
  std::vector<Seen> seen(const Run& run) const {
    std::vector<Seen> out;
    const float y = run.rect.y + run.rect.h * 0.5f;
    for (float share : {0.25f, 0.5f, 0.75f}) {
      const platform::Vec2 p{run.rect.x + run.rect.w * share, y};
      if (run.clip && !run.clip->contains(p)) continue;
      bool hidden = false;
      for (std::size_t i = run.order; i < fills_.size() && !hidden; ++i)
        hidden = fills_[i].color.a == 255 && covers(fills_[i], p);
      if (hidden) continue;
      platform::Color under = clear_;
      for (std::size_t i = 0; i < run.order; ++i)
        if (covers(fills_[i], p)) under = blendOver(fills_[i].color, under);
      platform::Color text = blendOver(run.color, under);
      // What is drawn over the text veils it and what lies under it alike.
      for (std::size_t i = run.order; i < fills_.size(); ++i)
        if (covers(fills_[i], p)) {
          text = blendOver(fills_[i].color, text);
          under = blendOver(fills_[i].color, under);
        }
      out.push_back({text, under, contrastRatio(text, under)});
    }
    return out;
  }

  static platform::Rect intersect(const platform::Rect& a, const platform::Rect& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
  }

  // Whether the fill paints the point: inside its clip and its shape.
  static bool covers(const Fill& f, platform::Vec2 p) {
    if (f.color.a == 0) return false;
    if (f.clip && !f.clip->contains(p)) return false;
    const platform::Rect& r = f.rect;
    if (!r.contains(p)) return false;
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    switch (f.shape) {
      case platform::Shape::Rect: return true;
      case platform::Shape::RoundedRect: {
        const float radius = std::min({f.radius, r.w / 2, r.h / 2});
        const float dx = std::max(0.0f, std::fabs(p.x - cx) - (r.w / 2 - radius));
        const float dy = std::max(0.0f, std::fabs(p.y - cy) - (r.h / 2 - radius));
        return dx * dx + dy * dy <= radius * radius;
      }
      case platform::Shape::Circle: {
        const float dx = (p.x - cx) / (r.w / 2), dy = (p.y - cy) / (r.h / 2);
        return dx * dx + dy * dy <= 1;
      }
      case platform::Shape::TriangleUp: return std::fabs(p.x - cx) <= (p.y - r.y) / r.h * r.w / 2;
      case platform::Shape::TriangleDown: return std::fabs(p.x - cx) <= (r.y + r.h - p.y) / r.h * r.w / 2;
      case platform::Shape::TriangleLeft: return std::fabs(p.y - cy) <= (p.x - r.x) / r.w * r.h / 2;
      case platform::Shape::TriangleRight: return std::fabs(p.y - cy) <= (r.x + r.w - p.x) / r.w * r.h / 2;
    }
    return true;
  }

 private:
  std::optional<platform::Rect> clip() const {
    return clips_.empty() ? std::nullopt : std::optional<platform::Rect>(clips_.back());
  }

  platform::TextMeasurer& measurer_;
  int width_ = 0, height_ = 0;
  platform::Color clear_;
  std::vector<Fill> fills_;
  std::vector<Run> runs_;
  std::vector<platform::Rect> clips_;
};

}  // namespace testing_support
