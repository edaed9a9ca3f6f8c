#include "platform/sdl/offscreen_target.h"

#include <stb_image_write.h>

#include "platform/atomic_write.h"
#include "platform/log.h"

namespace platform {

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height, std::shared_ptr<SdlFonts> fonts) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Log::error("Off-screen image of " + std::to_string(width) + " x " + std::to_string(height) + " refused");
    return nullptr;
  }
  std::unique_ptr<OffscreenTarget> target(new OffscreenTarget);
  // RGBA32 is R, G, B, A in memory whatever the byte order: what PNG wants.
  target->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (target->surface_) target->sdlRenderer_.reset(SDL_CreateSoftwareRenderer(target->surface_.get()));
  if (!target->sdlRenderer_) {
    Log::error(std::string("Off-screen image could not be made: ") + SDL_GetError());
    return nullptr;
  }
  target->renderer_ = std::make_unique<SdlRenderer>(target->sdlRenderer_.get(), std::move(fonts));
  return target;
}

Color OffscreenTarget::pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return {0, 0, 0, 0};
  SDL_RenderFlush(sdlRenderer_.get());
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::size_t>(y) * surface_->pitch;
  const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool OffscreenTarget::savePng(const std::string& path) {
  SDL_RenderFlush(sdlRenderer_.get());
  std::string bytes;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &bytes, width(), height(), 4, surface_->pixels, surface_->pitch) ||
      bytes.empty()) {
    Log::error("Cannot encode the image for \"" + path + "\"");
    return false;
  }
  return writeFileAtomically(path, bytes);
}

}  // namespace platform
