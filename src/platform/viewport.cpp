#include "platform/viewport.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "platform/log.h"

namespace platform {
namespace {

bool hasSize(double side) { return std::isfinite(side) && side > 0; }

// The ratio has already brought the side within kMaxViewportPixels.
int pixelsOf(double cssSide, double ratio) {
  if (!hasSize(cssSide)) return 1;
  return static_cast<int>(std::lround(std::max(cssSide * ratio, 1.0)));
}

}  // namespace

ViewportPixels fitViewport(double cssWidth, double cssHeight, double pixelRatio) {
  ViewportPixels out;
  bool bounded = false;
  double ratio = 1;
  if (std::isfinite(pixelRatio) && pixelRatio > 0) {
    ratio = std::clamp(pixelRatio, kMinPixelRatio, kMaxPixelRatio);
    bounded = ratio != pixelRatio;
  } else {
    bounded = true;
  }
  // The longer side decides how far the ratio must come down to fit.
  for (double side : {cssWidth, cssHeight}) {
    if (hasSize(side) && side * ratio > kMaxViewportPixels) {
      ratio = kMaxViewportPixels / side;
      bounded = true;
    }
  }
  // A side of less than a pixel is drawn at one.
  for (double side : {cssWidth, cssHeight})
    if (!hasSize(side) || side * ratio < 1) bounded = true;
  out.ratio = ratio;
  out.width = pixelsOf(cssWidth, ratio);
  out.height = pixelsOf(cssHeight, ratio);
  if (bounded) {
    std::ostringstream why;
    why << "the page's canvas of " << cssWidth << " x " << cssHeight << " CSS pixels at a device pixel ratio of "
        << pixelRatio << " is out of bounds: it is drawn at " << out.width << " x " << out.height << " pixels";
    out.bounded = why.str();
  }
  return out;
}

const ViewportPixels& PageViewport::measure(double cssWidth, double cssHeight, double pixelRatio) {
  ViewportPixels fitted = fitViewport(cssWidth, cssHeight, pixelRatio);
  if (!fitted.bounded.empty() && fitted.bounded != pixels_.bounded) Log::warning(fitted.bounded);
  pixels_ = std::move(fitted);
  return pixels_;
}

bool PageViewport::toPixels(double cssX, double cssY, Vec2& out) const {
  if (!std::isfinite(cssX) || !std::isfinite(cssY)) {
    Log::warning("a pointer at no place on the page's canvas is left out");
    return false;
  }
  out = {static_cast<float>(cssX * pixels_.ratio), static_cast<float>(cssY * pixels_.ratio)};
  return true;
}

}  // namespace platform
