#pragma once
// A colour as four bytes: red, green, blue, alpha. The board's digit colours
// and every widget's colour share it.

#include <algorithm>
#include <cstdint>

namespace base {

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
  // The same colour at an opacity of 0..1, clamped.
  Color withAlpha(float alpha) const {
    Color c = *this;
    c.a = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    return c;
  }
};

}  // namespace base
