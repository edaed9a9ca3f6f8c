#include "platform/sdl/text_cache.h"

#include "platform/log.h"

namespace platform {
namespace {

// Far more runs than a screen shows; the pixel budget (4 bytes each) bounds
// the memory when long texts come and go.
constexpr std::size_t kMaxRuns = 1024;
constexpr std::size_t kMaxPixels = std::size_t{8} << 20;

std::string keyOf(std::string_view utf8, const TextStyle& style) {
  std::string key(utf8);
  key += '\0';
  key += style.face == FontFace::Bold ? 'B' : 'R';
  key += style.language == "JP" ? 'J' : '-';
  key += std::to_string(SdlFonts::pixelSize(style));
  return key;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, SdlFonts& fonts)
    : renderer_(renderer), fonts_(fonts), runs_(kMaxRuns, kMaxPixels) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) maxTextureWidth_ = info.max_texture_width;
}

const RenderedRun& TextCache::get(std::string_view utf8, const TextStyle& style) {
  std::string key = keyOf(utf8, style);
  if (RenderedRun* run = runs_.find(key)) return *run;
  RenderedRun run = render(utf8, style);
  std::size_t pixels = 1;
  for (const RunPiece& p : run.pieces)
    pixels += static_cast<std::size_t>(p.place.w) * static_cast<std::size_t>(p.place.h);
  return runs_.insert(key, std::move(run), pixels);
}

RenderedRun TextCache::render(std::string_view utf8, const TextStyle& style) {
  RenderedRun run;
  // A run that fails is cached empty, so it is told once, not every frame.
  auto fail = [&](const std::string& why) {
    if (!toldFailure_) Log::error("Cannot draw text \"" + std::string(utf8.substr(0, 40)) + "\": " + why);
    toldFailure_ = true;
    run.pieces.clear();
  };
  for (const FontPiece& piece : fonts_.layout(utf8, style)) {
    if (piece.width <= 0) continue;  // nothing visible, e.g. a lone joiner
    if (maxTextureWidth_ > 0 && piece.width > maxTextureWidth_) {
      fail("wider than the largest texture");
      break;
    }
    SurfaceHandle surface(TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) {
      fail(TTF_GetError());
      break;
    }
    TextureHandle texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) {
      fail(SDL_GetError());
      break;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    ++texturesMade_;
    run.pieces.push_back(RunPiece{std::move(texture), SDL_Rect{piece.x, piece.y, surface->w, surface->h}});
  }
  return run;
}

}  // namespace platform
