#pragma once
// The window's shape, from its width to height ratio: the layouts give a
// widget other placements for some shapes, and the engine lays the screen
// out again when the shape changes.

#include <array>
#include <optional>
#include <string_view>

namespace platform {

enum class ScreenShape { Tall, Phone, Tablet, Square, Landscape };

inline constexpr std::array<ScreenShape, 5> kScreenShapes{ScreenShape::Tall, ScreenShape::Phone, ScreenShape::Tablet,
                                                          ScreenShape::Square, ScreenShape::Landscape};

// width / height below 0.56: a phone taller than 9:16; to 0.6: a phone;
// to 0.8: a tablet held upright; to 1.25: a square window; from there on,
// landscape. A window without area counts as a phone.
ScreenShape screenShapeOf(int width, int height);

// "tall", "phone", "tablet", "square", "landscape".
std::string_view shapeName(ScreenShape shape);
std::optional<ScreenShape> shapeNamed(std::string_view name);

}  // namespace platform
