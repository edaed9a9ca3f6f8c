#include "platform/sdl/coverage.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distance (negative inside) from p to a rounded box centred at the
// origin with half sizes hx, hy and corner radius r.
float roundedBoxDistance(float px, float py, float hx, float hy, float r) {
  float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Signed distance to an ellipse with half axes a, b centred at the origin,
// to first order: the level value divided by its gradient, good to a small
// fraction of a pixel near the outline, which is all that coverage needs.
float ellipseDistance(float px, float py, float a, float b) {
  if (std::fabs(a - b) < 1e-4f) return std::hypot(px, py) - a;
  float k0 = std::hypot(px / a, py / b);
  float k1 = std::hypot(px / (a * a), py / (b * b));
  if (k1 <= 0) return -std::min(a, b);
  return k0 * (k0 - 1.0f) / k1;
}

// Signed distance to a convex polygon given clockwise on screen: inside it is
// exact; outside, near a corner, it undershoots slightly, which only softens
// the corner's tip.
float convexDistance(float px, float py, const Vec2* v, int n) {
  float d = -1e30f;
  for (int i = 0; i < n; ++i) {
    Vec2 a = v[i], b = v[(i + 1) % n];
    float ex = b.x - a.x, ey = b.y - a.y;
    float len = std::hypot(ex, ey);
    if (len <= 0) continue;
    // Outward normal of a clockwise edge, y down.
    float nx = ey / len, ny = -ex / len;
    d = std::max(d, (px - a.x) * nx + (py - a.y) * ny);
  }
  return d;
}

int triangle(const ShapeGeometry& g, Vec2* v) {
  const Rect& r = g.rect;
  float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h, cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  switch (g.shape) {
    case Shape::TriangleUp: v[0] = {cx, y0}, v[1] = {x1, y1}, v[2] = {x0, y1}; break;
    case Shape::TriangleDown: v[0] = {x0, y0}, v[1] = {x1, y0}, v[2] = {cx, y1}; break;
    case Shape::TriangleLeft: v[0] = {x0, cy}, v[1] = {x1, y0}, v[2] = {x1, y1}; break;
    case Shape::TriangleRight: v[0] = {x0, y0}, v[1] = {x1, cy}, v[2] = {x0, y1}; break;
    default: return 0;
  }
  return 3;
}

// Coverage from a distance at the pixel's centre: a straight edge through
// the pixel covers it by as much as the centre is inside, plus a half.
float fromDistance(float d) { return clamp01(0.5f - d); }

}  // namespace

ShapeGeometry makeGeometry(Shape shape, const Rect& rect, float cornerRadius) {
  ShapeGeometry g{shape, rect, 0};
  if (shape == Shape::RoundedRect) {
    g.radius = std::clamp(cornerRadius, 0.0f, std::min(rect.w, rect.h) / 2);
    // Below half a pixel a rounded corner cannot be told from a square one.
    if (g.radius < 0.5f) {
      g.shape = Shape::Rect;
      g.radius = 0;
    }
  }
  return g;
}

float spanCoverage(float a0, float a1, int p) {
  auto f = static_cast<float>(p);
  return clamp01(std::min(a1, f + 1) - std::max(a0, f));
}

float pixelCoverage(const ShapeGeometry& g, int px, int py) {
  const Rect& r = g.rect;
  float cx = static_cast<float>(px) + 0.5f, cy = static_cast<float>(py) + 0.5f;
  switch (g.shape) {
    case Shape::Rect: return spanCoverage(r.x, r.x + r.w, px) * spanCoverage(r.y, r.y + r.h, py);
    case Shape::RoundedRect:
      return fromDistance(roundedBoxDistance(cx - (r.x + r.w / 2), cy - (r.y + r.h / 2), r.w / 2, r.h / 2, g.radius));
    case Shape::Circle:
      return fromDistance(ellipseDistance(cx - (r.x + r.w / 2), cy - (r.y + r.h / 2), r.w / 2, r.h / 2));
    default: {
      Vec2 v[3];
      int n = triangle(g, v);
      return fromDistance(convexDistance(cx, cy, v, n));
    }
  }
}

std::vector<std::uint8_t> blockCoverage(const ShapeGeometry& g, int x0, int y0, int width, int height) {
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(std::max(width, 0)) *
                                  static_cast<std::size_t>(std::max(height, 0)));
  std::size_t i = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      alpha[i++] = static_cast<std::uint8_t>(std::lround(pixelCoverage(g, x0 + x, y0 + y) * 255.0f));
  return alpha;
}

}  // namespace platform
