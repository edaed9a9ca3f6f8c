#include "platform/screen_shape.h"

namespace platform {

namespace {

constexpr float kTallBelow = 0.56f;
constexpr float kTabletFrom = 0.6f;
constexpr float kUprightFrom = 0.8f;
constexpr float kSquareFrom = 0.95f;
constexpr float kLandscapeFrom = 1.25f;
constexpr float kWideFrom = 1.6f;

constexpr std::array<std::string_view, kScreenShapes.size()> kNames{"tall",   "phone",     "tablet", "upright",
                                                                    "square", "landscape", "wide"};

}  // namespace

ScreenShape screenShapeOf(int width, int height) {
  if (width <= 0 || height <= 0) return ScreenShape::Phone;
  float a = static_cast<float>(width) / static_cast<float>(height);
  if (a < kTallBelow) return ScreenShape::Tall;
  if (a < kTabletFrom) return ScreenShape::Phone;
  if (a < kUprightFrom) return ScreenShape::Tablet;
  if (a < kSquareFrom) return ScreenShape::Upright;
  if (a < kLandscapeFrom) return ScreenShape::Square;
  if (a < kWideFrom) return ScreenShape::Landscape;
  return ScreenShape::Wide;
}

std::optional<ScreenShape> fallbackOf(ScreenShape shape) {
  if (shape == ScreenShape::Upright) return ScreenShape::Tablet;
  if (shape == ScreenShape::Wide) return ScreenShape::Landscape;
  return std::nullopt;
}

std::string_view shapeName(ScreenShape shape) { return kNames[static_cast<std::size_t>(shape)]; }

std::optional<ScreenShape> shapeNamed(std::string_view name) {
  for (ScreenShape s : kScreenShapes)
    if (shapeName(s) == name) return s;
  return std::nullopt;
}

}  // namespace platform
