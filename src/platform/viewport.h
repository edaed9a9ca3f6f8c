#pragma once
// A page's drawing size: the canvas's box in CSS pixels times the device's pixel
// ratio, as a browser gives them, bounded before anything lays out in it. The
// same ratio turns the page's pointer positions into drawing pixels.

#include <string>

namespace platform {

struct ViewportPixels {
  int width = 1, height = 1;  // drawing pixels
  double ratio = 1;           // drawing pixels per CSS pixel
  // What was out of bounds and what was drawn instead, for the log; "" when nothing was.
  std::string bounded;
};

// A device pixel ratio that is no number, not above 0 or infinite counts as 1;
// others are held from kMinPixelRatio to kMaxPixelRatio. A side of no size (0,
// below 0, not a number) is one pixel; a side beyond kMaxViewportPixels lowers
// the ratio of both, so the picture keeps its shape and the pointer its place.
constexpr double kMinPixelRatio = 0.25;
constexpr double kMaxPixelRatio = 8;
constexpr int kMaxViewportPixels = 8192;
ViewportPixels fitViewport(double cssWidth, double cssHeight, double pixelRatio);

}  // namespace platform
