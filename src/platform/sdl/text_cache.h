#pragma once
// Rendered text runs kept as textures, so a frame that draws what the last
// one drew makes no new texture. Runs are rendered white and tinted when
// drawn, so a colour change or a fade reuses the same texture.

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/renderer.h"
#include "platform/sdl/lru_cache.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_handles.h"

namespace platform {

struct RunPiece {
  TextureHandle texture;
  SDL_Rect place{};  // from the run's top-left corner
};

struct RenderedRun {
  std::vector<RunPiece> pieces;  // empty when nothing could be drawn
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, SdlFonts& fonts);

  // The run, rendered now if it is not cached.
  const RenderedRun& get(std::string_view utf8, const TextStyle& style);

  // Textures die with their device; after a reset they are made anew.
  void clear() { runs_.clear(); }

  std::size_t size() const { return runs_.size(); }
  std::size_t texturesMade() const { return texturesMade_; }

 private:
  RenderedRun render(std::string_view utf8, const TextStyle& style);

  SDL_Renderer* renderer_;
  SdlFonts& fonts_;
  int maxTextureWidth_ = 0;  // 0: no limit
  LruCache<std::string, RenderedRun> runs_;
  std::size_t texturesMade_ = 0;
  bool toldFailure_ = false;
};

}  // namespace platform
