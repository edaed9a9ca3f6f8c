#include "platform/web/canvas_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/web/web_page_js.h"

namespace platform {
namespace {

// The widths kept before the cache starts again; a screen uses a few hundred.
constexpr std::size_t kMaxCachedWidths = 8192;

int faceCode(const TextStyle& style) {
  return (style.face == FontFace::Bold ? 1 : 0) | (style.language == "JP" ? 2 : 0);
}

Rect intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

}  // namespace

int CanvasRenderer::pixelSize(const TextStyle& style) {
  if (!(style.size >= 0.5f)) return 0;  // also refuses NaN
  return static_cast<int>(std::lround(std::min(style.size, static_cast<float>(kMaxPixels))));
}

float CanvasRenderer::measure(std::string_view utf8, const TextStyle& style) {
  int pixels = pixelSize(style);
  if (utf8.empty() || pixels == 0) return 0;
  std::string key(utf8);
  key += '\0';
  key += static_cast<char>('0' + faceCode(style));
  key += std::to_string(pixels);
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  if (widths_.size() >= kMaxCachedWidths) widths_.clear();
  float width = static_cast<float>(wendrip_canvas_measure(utf8.data(), static_cast<int>(utf8.size()), pixels,
                                                          faceCode(style)));
  widths_.emplace(std::move(key), width);
  return width;
}

float CanvasRenderer::lineHeight(const TextStyle& style) {
  int pixels = pixelSize(style);
  if (pixels == 0) return 0;
  return static_cast<float>(wendrip_canvas_line_height(pixels, faceCode(style)));
}

void CanvasRenderer::beginFrame(int width, int height, Color clear) {
  width_ = width;
  height_ = height;
  clips_.clear();
  wendrip_canvas_begin(width, height, clear.r, clear.g, clear.b, clear.a);
}

void CanvasRenderer::fill(Shape shape, const Rect& rect, Color color, float cornerRadius) {
  if (color.a == 0 || clippedAway() || !finite(rect) || rect.w <= 0 || rect.h <= 0) return;
  float radius = std::isfinite(cornerRadius) ? std::clamp(cornerRadius, 0.0f, std::min(rect.w, rect.h) / 2) : 0;
  wendrip_canvas_fill(static_cast<int>(shape), rect.x, rect.y, rect.w, rect.h, radius, color.r, color.g, color.b,
                      color.a);
}

void CanvasRenderer::text(std::string_view utf8, Vec2 origin, const TextStyle& style, Color color) {
  int pixels = pixelSize(style);
  if (utf8.empty() || pixels == 0 || color.a == 0 || clippedAway()) return;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
  // Whole pixels, as the window draws its glyphs.
  wendrip_canvas_text(utf8.data(), static_cast<int>(utf8.size()), std::round(origin.x), std::round(origin.y), pixels,
                      faceCode(style), color.r, color.g, color.b, color.a);
}

void CanvasRenderer::pushClip(const Rect& rect) {
  Rect whole{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  Rect r = finite(rect) ? rect : Rect{};
  Rect visible = intersect(r, clips_.empty() ? whole : clips_.back());
  clips_.push_back(visible);
  wendrip_canvas_push_clip(visible.x, visible.y, visible.w, visible.h);
}

void CanvasRenderer::popClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  wendrip_canvas_pop_clip();
}

void CanvasRenderer::endFrame() {
  while (!clips_.empty()) popClip();
}

}  // namespace platform
