#pragma once
// A page's drawing size: the canvas's box in CSS pixels times the device's pixel
// ratio, as a browser gives them, bounded before anything lays out in it. The
// same ratio turns the page's pointer positions into drawing pixels.

#include <string>

#include "platform/geometry.h"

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

// The page's viewport as last measured: the screen's size in drawing pixels and
// the ratio the page's pointer positions are read at.
class PageViewport {
 public:
  // Fits a new measure; what was out of bounds is logged, once while the page
  // keeps sending the same measure.
  const ViewportPixels& measure(double cssWidth, double cssHeight, double pixelRatio);
  const ViewportPixels& pixels() const { return pixels_; }
  // A place on the canvas in CSS pixels, in drawing pixels; false (logged) for
  // one that is no number.
  bool toPixels(double cssX, double cssY, Vec2& out) const;

 private:
  ViewportPixels pixels_;
};

}  // namespace platform
