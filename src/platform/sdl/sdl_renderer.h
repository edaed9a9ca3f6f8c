#pragma once
// Drawing through an SDL renderer: a window's accelerated one or a software
// one on a surface (off-screen captures and tests, no display needed).
// Shapes and text are anti-aliased; both go through cached textures, so a
// still screen costs no new ones.

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/renderer.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/shape_painter.h"
#include "platform/sdl/text_cache.h"

namespace platform {

class SdlRenderer : public Renderer {
 public:
  // Draws through `renderer`, which must outlive this object. Renderers may
  // share their fonts; without any, this one opens its own.
  explicit SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<SdlFonts> fonts = nullptr);

  // The target's size in pixels; the engine lays out to it.
  int width() const;
  int height() const;

  void beginFrame(int width, int height, Color clear) override;
  void fill(Shape shape, const Rect& rect, Color color, float cornerRadius = 0) override;
  void text(std::string_view utf8, Vec2 origin, const TextStyle& style, Color color) override;
  void pushClip(const Rect& rect) override;
  void popClip() override;
  void endFrame() override;

  float measure(std::string_view utf8, const TextStyle& style) override { return fonts_->measure(utf8, style); }
  float lineHeight(const TextStyle& style) override { return fonts_->lineHeight(style); }

  // Textures are lost with the device; the next frame renders them again.
  void dropTextures() {
    textCache_.clear();
    shapes_.clear();
  }

  const TextCache& textCache() const { return textCache_; }
  const ShapePainter& shapes() const { return shapes_; }
  SdlFonts& fonts() { return *fonts_; }
  SDL_Renderer* sdl() const { return renderer_; }

 private:
  void applyClip();
  bool clippedAway() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }
  SDL_Rect visible() const;

  SDL_Renderer* renderer_;
  std::shared_ptr<SdlFonts> fonts_;
  TextCache textCache_;
  ShapePainter shapes_;
  std::vector<SDL_Rect> clips_;  // innermost last, already intersected
};

}  // namespace platform
