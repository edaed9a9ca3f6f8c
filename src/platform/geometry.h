#pragma once
// Small value types shared by the whole platform layer.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/color.h"

namespace platform {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
  friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

// Axis-aligned rectangle; x, y is the lower-left corner in a y-up space, or
// the top-left corner in the y-down screen space the renderer draws in.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  friend bool operator==(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
};

// Four bytes: red, green, blue, alpha; the same type the board uses.
using Color = base::Color;

// "red", "black", … (the usual rich-text colour names) or "#RRGGBB" / "#RRGGBBAA",
// any letter case. nullopt when the text is neither.
std::optional<Color> parseColor(std::string_view text);

}  // namespace platform
