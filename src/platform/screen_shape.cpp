#include "platform/screen_shape.h"

namespace platform {

namespace {

constexpr float kTallBelow = 0.56f;
constexpr float kTabletFrom = 0.6f;
constexpr float kSquareFrom = 0.8f;
constexpr float kLandscapeFrom = 1.25f;

constexpr std::array<std::string_view, 5> kNames{"tall", "phone", "tablet", "square", "landscape"};

}  // namespace

ScreenShape screenShapeOf(int width, int height) {
  if (width <= 0 || height <= 0) return ScreenShape::Phone;
  float a = static_cast<float>(width) / static_cast<float>(height);
  if (a < kTallBelow) return ScreenShape::Tall;
  if (a < kTabletFrom) return ScreenShape::Phone;
  if (a < kSquareFrom) return ScreenShape::Tablet;
  if (a < kLandscapeFrom) return ScreenShape::Square;
  return ScreenShape::Landscape;
}

std::string_view shapeName(ScreenShape shape) { return kNames[static_cast<std::size_t>(shape)]; }

std::optional<ScreenShape> shapeNamed(std::string_view name) {
  for (ScreenShape s : kScreenShapes)
    if (shapeName(s) == name) return s;
  return std::nullopt;
}

}  // namespace platform
