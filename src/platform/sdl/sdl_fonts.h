#pragma once
// The fonts text is measured and drawn with: DejaVu Sans (regular, bold) for
// Latin and Cyrillic, Noto Sans CJK (its Japanese face) for Japanese. A run is
// cut where a character is missing from the first font and present in the
// other, so Japanese with digits and English with "∞" both come out whole.
// Fonts are opened once per pixel size and kept in a bounded cache; a font
// that cannot be found is logged once, and measuring then falls back to an
// approximate metric.

#include <SDL_ttf.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/renderer.h"
#include "platform/sdl/lru_cache.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/text_layout.h"

namespace platform {

// One stretch of a run drawn with one font.
struct FontPiece {
  std::string text;
  TTF_Font* font = nullptr;  // owned by SdlFonts; valid until its next call
  int x = 0;                 // from the run's left edge
  int y = 0;                 // from the run's top, so baselines line up
  int width = 0;
};

class SdlFonts : public TextMeasurer {
 public:
  // Folders searched, in order, for the font files (sub-folders included).
  explicit SdlFonts(std::vector<std::string> folders = standardFolders());
  ~SdlFonts() override;
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  // WENDRIP_FONT_DIR first when set, then the usual system font folders.
  static std::vector<std::string> standardFolders();

  float measure(std::string_view utf8, const TextStyle& style) override;
  float lineHeight(const TextStyle& style) override;

  // The run cut by font, laid out from its top-left corner. Empty when the
  // text is empty, the size is not drawable or no font can be opened.
  std::vector<FontPiece> layout(std::string_view utf8, const TextStyle& style);

  // Whether any font at all is available for the style.
  bool available(const TextStyle& style);

  // Pixel size a style is drawn at; 0 when it cannot be drawn.
  static int pixelSize(const TextStyle& style);

  std::size_t openFontCount() const { return open_.size(); }

 private:
  enum Role { Latin, LatinBold, Cjk, CjkBold, RoleCount };

  struct FontFile {
    bool resolved = false;
    std::optional<std::string> path;
    int faceIndex = 0;
  };

  // The fonts to try for a style, first choice first; missing ones left out.
  std::vector<TTF_Font*> chain(const TextStyle& style, int pixels);
  TTF_Font* open(Role role, int pixels);
  const FontFile& file(Role role);
  std::optional<std::string> findFile(std::string_view name);

  std::vector<std::string> folders_;
  bool indexed_ = false;
  std::vector<std::pair<std::string, std::string>> index_;  // file name, path
  FontFile files_[RoleCount];
  LruCache<int, FontHandle> open_;
  LruCache<std::string, float> widths_;
  ApproximateTextMeasurer approximate_;
  bool toldApproximate_ = false;
  bool ttfReady_ = false;
};

}  // namespace platform
