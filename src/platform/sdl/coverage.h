#pragma once
// How much of each pixel a shape covers, from 0 to 1. Edges are smooth
// because coverage is computed from the true outline, not from samples:
// exact for straight axis-aligned edges, from the distance to the outline
// for curves and slanted edges.

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/renderer.h"

namespace platform {

// A shape in pixels: its rectangle and, for a rounded rectangle, the corner
// radius (limited to half the shorter side).
struct ShapeGeometry {
  Shape shape = Shape::Rect;
  Rect rect;
  float radius = 0;
};

ShapeGeometry makeGeometry(Shape shape, const Rect& rect, float cornerRadius);

// Length of [a0, a1) inside the pixel [p, p + 1).
float spanCoverage(float a0, float a1, int p);

// Coverage of pixel (px, py).
float pixelCoverage(const ShapeGeometry& g, int px, int py);

// Coverage of a block of pixels, row by row, as alpha bytes.
std::vector<std::uint8_t> blockCoverage(const ShapeGeometry& g, int x0, int y0, int width, int height);

}  // namespace platform
