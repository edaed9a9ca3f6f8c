#pragma once
// An RGBA image in memory with a renderer on it: screen captures and
// screenshot tests, with no display and no video driver.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_renderer.h"

namespace platform {

class OffscreenTarget {
 public:
  // Side lengths above this are refused: no screen comes near, and a
  // mistaken size must not take the memory with it.
  static constexpr int kMaxSide = 16384;

  // nullptr (with a log line) when the size is unusable or SDL refuses.
  static std::unique_ptr<OffscreenTarget> create(int width, int height, std::shared_ptr<SdlFonts> fonts = nullptr);

  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  SdlRenderer& renderer() { return *renderer_; }

  // The pixel at x, y after everything drawn so far; transparent black
  // outside the image.
  Color pixel(int x, int y);

  // Writes the image as a PNG, atomically: a reader sees the old file or the
  // whole new one. False (logged) when it could not be written.
  bool savePng(const std::string& path);

 private:
  OffscreenTarget() = default;

  // Destroyed bottom up: textures before their renderer, the renderer
  // before its surface.
  SurfaceHandle surface_;
  RendererHandle sdlRenderer_;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace platform
