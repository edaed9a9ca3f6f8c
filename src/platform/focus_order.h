#pragma once
// The reading order of a screen's controls, as the keyboard's focus walks
// them: top to bottom, then left to right, by their rectangles on screen.

#include <cstddef>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// The rectangles are in screen space (y down, x and y the top-left corner).
// The answer holds every index once, in reading order. Rows are made from
// the top: the topmost rectangle left (the leftmost of those as high) leads a
// row, and every rectangle left whose middle lies above the leader's bottom
// joins it, so a row of keys drawn a little out of line stays one row; a row
// reads left to right, and those as far left read from the top. Rectangles
// that tie everywhere keep the order they were given in. A rectangle with a
// side that is not a number is read as lying at the origin, so the answer is
// whole whatever it is given.
std::vector<std::size_t> readingOrder(const std::vector<Rect>& rects);

}  // namespace platform
