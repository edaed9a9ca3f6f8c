#pragma once
// The window's shape, from its width to height ratio: the layouts give a
// widget other placements for some shapes, and the engine lays the screen
// out again when the shape changes.

#include <array>
#include <optional>
#include <string_view>

namespace platform {

enum class ScreenShape { Tall, Phone, Tablet, Upright, Square, Landscape, Wide };

inline constexpr std::array<ScreenShape, 7> kScreenShapes{
    ScreenShape::Tall,   ScreenShape::Phone,     ScreenShape::Tablet, ScreenShape::Upright,
    ScreenShape::Square, ScreenShape::Landscape, ScreenShape::Wide};

// width / height below 0.56: a phone taller than 9:16; to 0.6: a phone;
// to 0.8: a tablet held upright; to 0.95: a window a little taller than
// wide; to 1.25: a square window; to 1.6: landscape (4:3, 5:4, 3:2); from
// there on, wide (16:10, 16:9 and wider). A window without area counts as a
// phone.
ScreenShape screenShapeOf(int width, int height);

// The shape whose placement a layout gives a widget when it names none for
// this one: an upright window takes the tablet's, a wide one the
// landscape's; the others their own (the layout's own fields).
std::optional<ScreenShape> fallbackOf(ScreenShape shape);

// "tall", "phone", "tablet", "upright", "square", "landscape", "wide".
std::string_view shapeName(ScreenShape shape);
std::optional<ScreenShape> shapeNamed(std::string_view name);

}  // namespace platform
