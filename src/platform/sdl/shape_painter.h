#pragma once
// Fills shapes with anti-aliased edges on any SDL renderer, the software one
// included, with the same pixels on screen and in captures. A shape is cut
// along whole pixels into a solid middle, straight edge strips (one fill per
// distinct coverage) and curved blocks drawn as coverage masks, so pieces
// never overlap and no seam shows. Masks are cached: a still screen makes
// none.

#include <SDL.h>

#include <cstdint>
#include <functional>

#include "platform/renderer.h"
#include "platform/sdl/coverage.h"
#include "platform/sdl/lru_cache.h"
#include "platform/sdl/sdl_handles.h"

namespace platform {

class ShapePainter {
 public:
  explicit ShapePainter(SDL_Renderer* renderer);

  // Touches only the pixels inside `visible`.
  void fill(Shape shape, const Rect& rect, Color color, float cornerRadius, const SDL_Rect& visible);

  // Textures die with their device; after a reset they are made anew.
  void clear() { masks_.clear(); }

  std::size_t cachedMasks() const { return masks_.size(); }
  std::size_t masksMade() const { return masksMade_; }

 private:
  struct MaskKey {
    int shape, width, height;
    std::int64_t x, y, w, h, radius;  // relative to the block, 1/64 pixel
    bool operator==(const MaskKey&) const = default;
  };
  struct MaskKeyHash {
    std::size_t operator()(const MaskKey& k) const;
  };

  void block(const ShapeGeometry& g, SDL_Rect area, Color color);
  void strip(const ShapeGeometry& g, SDL_Rect area, Color color, bool byRow);
  void solid(SDL_Rect area, Color color, float coverage);

  SDL_Renderer* renderer_;
  SDL_Rect visible_{};
  LruCache<MaskKey, TextureHandle, MaskKeyHash> masks_;
  std::size_t masksMade_ = 0;
};

}  // namespace platform
