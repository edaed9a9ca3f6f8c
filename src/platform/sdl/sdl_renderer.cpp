#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Nearest pixel line, held to a range that converts safely: a clip or a
// text far off screen only has to stay off screen.
int edge(float v) {
  if (!(v == v)) return 0;  // NaN
  return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f) + 0.5f));
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<SdlFonts> fonts)
    : renderer_(renderer),
      fonts_(fonts ? std::move(fonts) : std::make_shared<SdlFonts>()),
      textCache_(renderer, *fonts_),
      shapes_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

int SdlRenderer::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlRenderer::beginFrame(int, int, Color clear) {
  // Always the whole target: a resize lands between frames, and the engine
  // reads the new size from width() and height().
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::fill(Shape shape, const Rect& rect, Color color, float cornerRadius) {
  if (clippedAway()) return;
  shapes_.fill(shape, rect, color, cornerRadius, visible());
}

void SdlRenderer::text(std::string_view utf8, Vec2 origin, const TextStyle& style, Color color) {
  if (utf8.empty() || color.a == 0 || clippedAway()) return;
  const RenderedRun& run = textCache_.get(utf8, style);
  // Whole pixels keep the glyphs as sharp as they were rendered.
  int x = edge(origin.x), y = edge(origin.y);
  for (const RunPiece& piece : run.pieces) {
    SDL_SetTextureColorMod(piece.texture.get(), color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(piece.texture.get(), color.a);
    SDL_Rect place{x + piece.place.x, y + piece.place.y, piece.place.w, piece.place.h};
    SDL_RenderCopy(renderer_, piece.texture.get(), nullptr, &place);
  }
}

SDL_Rect SdlRenderer::visible() const { return clips_.empty() ? SDL_Rect{0, 0, width(), height()} : clips_.back(); }

void SdlRenderer::pushClip(const Rect& rect) {
  SDL_Rect r{edge(rect.x), edge(rect.y), 0, 0};
  r.w = std::max(0, edge(rect.x + rect.w) - r.x);
  r.h = std::max(0, edge(rect.y + rect.h) - r.y);
  clips_.push_back(intersect(r, visible()));
  applyClip();
}

void SdlRenderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void SdlRenderer::applyClip() {
  // An empty clip is never handed to SDL (which may read it as "no clip");
  // drawing is skipped instead.
  if (clips_.empty() || clippedAway())
    SDL_RenderSetClipRect(renderer_, nullptr);
  else
    SDL_RenderSetClipRect(renderer_, &clips_.back());
}

void SdlRenderer::endFrame() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderFlush(renderer_);
}

}  // namespace platform
