#include "platform/sdl/shape_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kMaxMasks = 2048;
constexpr std::size_t kMaxMaskPixels = std::size_t{4} << 20;
// Blocks this small are cheaper as single-pixel fills than as a texture.
constexpr int kMaxDirectPixels = 8;

// Whole pixel line at or after v, held inside [lo, hi] so far-off shapes
// neither overflow nor make work outside the visible area.
int lineAtOrAfter(float v, int lo, int hi) {
  float c = std::ceil(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
  return static_cast<int>(c);
}
int lineAtOrBefore(float v, int lo, int hi) {
  float f = std::floor(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
  return static_cast<int>(f);
}

SDL_Rect span(int x0, int y0, int x1, int y1) { return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)}; }

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  return span(x0, y0, std::min(a.x + a.w, b.x + b.w), std::min(a.y + a.h, b.y + b.h));
}

// Far-off values are held to a range that rounds safely; such shapes are
// mostly off screen and their masks are not reused anyway.
std::int64_t sixtyFourths(float v) { return std::llround(std::clamp(v, -1e9f, 1e9f) * 64.0f); }

}  // namespace

std::size_t ShapePainter::MaskKeyHash::operator()(const MaskKey& k) const {
  std::size_t h = 0;
  for (std::int64_t v :
       {std::int64_t{k.shape}, std::int64_t{k.width}, std::int64_t{k.height}, k.x, k.y, k.w, k.h, k.radius})
    h = h * 1000003u ^ std::hash<std::int64_t>()(v);
  return h;
}

ShapePainter::ShapePainter(SDL_Renderer* renderer) : renderer_(renderer), masks_(kMaxMasks, kMaxMaskPixels) {}

void ShapePainter::fill(Shape shape, const Rect& rect, Color color, float cornerRadius, const SDL_Rect& visible) {
  // Written so that NaN sizes fail too.
  if (!(rect.w > 0 && rect.h > 0) || color.a == 0) return;
  if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.w) || !std::isfinite(rect.h)) return;
  if (visible.w <= 0 || visible.h <= 0) return;
  visible_ = visible;
  ShapeGeometry g = makeGeometry(shape, rect, cornerRadius);
  const Rect& r = g.rect;
  int lo = visible.x, hi = visible.x + visible.w, top = visible.y, bottom = visible.y + visible.h;
  int x0 = lineAtOrBefore(r.x, lo, hi), x1 = lineAtOrAfter(r.x + r.w, lo, hi);
  int y0 = lineAtOrBefore(r.y, top, bottom), y1 = lineAtOrAfter(r.y + r.h, top, bottom);

  if (g.shape != Shape::Rect && g.shape != Shape::RoundedRect) {
    block(g, span(x0, y0, x1, y1), color);
    return;
  }
  // Between these lines the outline is straight; a side too short for any
  // straight part is cut in its middle and left to the corner blocks.
  float rad = g.radius;
  int lx = lineAtOrAfter(r.x + rad, lo, hi), rx = lineAtOrBefore(r.x + r.w - rad, lo, hi);
  if (lx > rx) lx = rx = std::clamp(static_cast<int>(std::lround(std::clamp(r.x + r.w / 2, -1e9f, 1e9f))), x0, x1);
  int ty = lineAtOrAfter(r.y + rad, top, bottom), by = lineAtOrBefore(r.y + r.h - rad, top, bottom);
  if (ty > by) ty = by = std::clamp(static_cast<int>(std::lround(std::clamp(r.y + r.h / 2, -1e9f, 1e9f))), y0, y1);

  block(g, span(x0, y0, lx, ty), color);
  block(g, span(rx, y0, x1, ty), color);
  block(g, span(x0, by, lx, y1), color);
  block(g, span(rx, by, x1, y1), color);
  strip(g, span(lx, y0, rx, ty), color, true);
  strip(g, span(lx, by, rx, y1), color, true);
  strip(g, span(x0, ty, lx, by), color, false);
  strip(g, span(rx, ty, x1, by), color, false);
  solid(span(lx, ty, rx, by), color, 1.0f);
}

void ShapePainter::solid(SDL_Rect area, Color color, float coverage) {
  area = intersect(area, visible_);
  auto alpha = static_cast<std::uint8_t>(std::lround(static_cast<float>(color.a) * coverage));
  if (area.w <= 0 || area.h <= 0 || alpha == 0) return;
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, alpha);
  SDL_RenderFillRect(renderer_, &area);
}

// A strip across a straight edge: along a top or bottom edge coverage
// changes by row only, along a left or right one by column only, so each
// run of equal coverage is one fill.
void ShapePainter::strip(const ShapeGeometry& g, SDL_Rect area, Color color, bool byRow) {
  if (area.w <= 0 || area.h <= 0) return;
  float lo = byRow ? g.rect.y : g.rect.x, hi = lo + (byRow ? g.rect.h : g.rect.w);
  int start = byRow ? area.y : area.x, end = start + (byRow ? area.h : area.w);
  float coverage = spanCoverage(lo, hi, start);
  for (int i = start + 1; i <= end; ++i) {
    float c = i < end ? spanCoverage(lo, hi, i) : -1.0f;
    if (c == coverage) continue;
    solid(byRow ? SDL_Rect{area.x, start, area.w, i - start} : SDL_Rect{start, area.y, i - start, area.h}, color,
          coverage);
    start = i;
    coverage = c;
  }
}

void ShapePainter::block(const ShapeGeometry& g, SDL_Rect area, Color color) {
  area = intersect(area, visible_);
  if (area.w <= 0 || area.h <= 0) return;
  if (area.w * area.h <= kMaxDirectPixels) {
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x) solid({x, y, 1, 1}, color, pixelCoverage(g, x, y));
    return;
  }
  // Keyed by the shape as seen from the block, so the same button anywhere
  // on the screen, at the same fraction of a pixel, reuses its corners.
  float ox = static_cast<float>(area.x), oy = static_cast<float>(area.y);
  MaskKey key{static_cast<int>(g.shape),
              area.w,
              area.h,
              sixtyFourths(g.rect.x - ox),
              sixtyFourths(g.rect.y - oy),
              sixtyFourths(g.rect.w),
              sixtyFourths(g.rect.h),
              sixtyFourths(g.radius)};
  TextureHandle* mask = masks_.find(key);
  if (!mask) {
    ShapeGeometry local = g;
    local.rect.x = static_cast<float>(key.x) / 64.0f;
    local.rect.y = static_cast<float>(key.y) / 64.0f;
    std::vector<std::uint8_t> alpha = blockCoverage(local, 0, 0, area.w, area.h);
    std::vector<std::uint32_t> pixels(alpha.size());
    for (std::size_t i = 0; i < alpha.size(); ++i) pixels[i] = (std::uint32_t{alpha[i]} << 24) | 0xFFFFFFu;
    TextureHandle texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, area.w,
                                            area.h));
    if (!texture) return;
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), area.w * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    ++masksMade_;
    mask = &masks_.insert(key, std::move(texture), alpha.size());
  }
  SDL_SetTextureColorMod(mask->get(), color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(mask->get(), color.a);
  SDL_RenderCopy(renderer_, mask->get(), nullptr, &area);
}

}  // namespace platform
